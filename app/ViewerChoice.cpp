/*
 * Settles which viewer profile a run uses and keeps the choice in the preferences as one number: a
 * place in the shipped list, or -1 for the profile file in the data folder. A viewer asked for is
 * stored and returned even when storing fails.
 */
#include "ViewerChoice.h"

#include "platform/app/Application.h"
#include "platform/app/Preferences.h"
#include "platform/core/AtomicFile.h"

namespace orbek {
namespace {

// The stored value of a viewer of the player's own (its profile is the data folder's file).
constexpr int kOwnViewer = -1;

// Compares the name and every lens figure exactly, so a profile with a shipped name but a
// different k1 is kept as the player's own. The index outlives the run: reordering the shipped
// list would change what players have stored.
int shippedIndex(const ViewerProfile& viewer) {
  const auto& shipped = ViewerProfile::shipped();
  for (size_t i = 0; i < shipped.size(); ++i)
    if (shipped[i].name == viewer.name && shipped[i].k1 == viewer.k1 &&
        shipped[i].k2 == viewer.k2 && shipped[i].interLensMetres == viewer.interLensMetres &&
        shipped[i].fieldOfViewDegrees == viewer.fieldOfViewDegrees &&
        shipped[i].screenToLensMetres == viewer.screenToLensMetres)
      return static_cast<int>(i);
  return kOwnViewer;
}

std::filesystem::path ownViewerFile() {
  const auto& folder = Application::dataFolder();
  return folder.empty() ? std::filesystem::path{} : folder / ViewerChoice::kOwnViewerFile;
}

void store(const ViewerProfile& viewer, std::ostream& err) {
  const int index = shippedIndex(viewer);
  if (index == kOwnViewer) {
    const auto file = ownViewerFile();
    if (file.empty()) {
      err << "orbek: the viewer \"" << viewer.name << "\" is used for this run only: there is no "
          << "data folder to keep it in" << std::endl;
      return;
    }
    // The file is written before the key, so a failed write leaves the earlier stored choice in
    // place instead of pointing the key at a profile that was not saved.
    if (auto problem = AtomicFile::write(file, viewer.toJson() + "\n")) {
      err << "orbek: the viewer \"" << viewer.name << "\" is used for this run only: " << *problem
          << std::endl;
      return;
    }
  }
  Preferences::setInt(ViewerChoice::kViewerKey, index);
  Preferences::save();
}

ViewerProfile stored(std::ostream& err) {
  const auto& shipped = ViewerProfile::shipped();
  const int index = Preferences::getInt(ViewerChoice::kViewerKey, 0);
  if (index >= 0 && index < static_cast<int>(shipped.size()))
    return shipped[static_cast<size_t>(index)];
  if (index == kOwnViewer && !ownViewerFile().empty()) {
    std::string error;
    if (auto own = ViewerProfile::readFile(ownViewerFile(), error))
      return *own;
    err << "orbek: the stored viewer cannot be read (" << error << "); drawing for no lens"
        << std::endl;
  }
  // Also reached without a message when the index is out of range, or is -1 with no data folder.
  return shipped.front();
}

}  // namespace

ViewerProfile ViewerChoice::choose(const std::optional<ViewerProfile>& asked, std::ostream& err) {
  if (!asked)
    return stored(err);
  store(*asked, err);
  return *asked;
}

}  // namespace orbek
