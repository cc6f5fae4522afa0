#include "platform/xr/ViewerProfile.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/FileRead.h"

namespace orbek {
namespace {

// A viewer file is a few lines; anything far larger is not one.
constexpr std::uintmax_t kMaxViewerFileBytes = 64 * 1024;
// Newton steps for the inverse of the lens polynomial: it is smooth and nearly linear where
// it is used, so a few steps reach float precision.
constexpr int kUndistortSteps = 12;

// "none" draws the split view as before any viewer was known: no lens pass, the rig's own eye
// distance and field of view. The two cardboards are the first (2014) and second (2015)
// Google Cardboard viewers, with the values their makers publish (field of view: the
// published angle from the lens axis, taken once above and once below).
const std::vector<ViewerProfile> kShipped = {
    {"none", 0.042f, 0.064f, 0.0f, 0.0f, 70.0f},
    {"cardboard-v1", 0.042f, 0.060f, 0.441f, 0.156f, 80.0f},
    {"cardboard-v2", 0.039f, 0.064f, 0.34f, 0.55f, 120.0f},
};

// Sane bounds: a lens the polynomial describes at all, a view narrower than half a turn.
bool plausible(const ViewerProfile& p, std::string& why) {
  if (p.name.empty())
    why = "\"name\" must be a non-empty text";
  else if (!(p.screenToLensMetres > 0.0f && p.screenToLensMetres < 1.0f))
    why = "\"screenToLens\" must be between 0 and 1 metre";
  else if (!(p.interLensMetres > 0.0f && p.interLensMetres < 1.0f))
    why = "\"interLens\" must be between 0 and 1 metre";
  else if (!(std::isfinite(p.k1) && std::isfinite(p.k2) && p.k1 >= 0.0f && p.k2 >= 0.0f))
    why = "\"k1\" and \"k2\" must be numbers of at least 0 (a barrel-shaped lens)";
  else if (!(p.fieldOfViewDegrees >= 10.0f && p.fieldOfViewDegrees <= 150.0f))
    why = "\"fieldOfView\" must be between 10 and 150 degrees";
  return why.empty();
}

bool readNumber(const nlohmann::json& object, const char* key, float& into, std::string& why) {
  const auto found = object.find(key);
  if (found == object.end())
    return true;
  if (!found->is_number()) {
    why = std::string("\"") + key + "\" must be a number";
    return false;
  }
  into = found->get<float>();
  return true;
}

}  // namespace

float ViewerProfile::distort(float r) const {
  const float r2 = r * r;
  return r * (1.0f + k1 * r2 + k2 * r2 * r2);
}

float ViewerProfile::undistort(float r) const {
  float s = r;
  for (int i = 0; i < kUndistortSteps; ++i) {
    const float s2 = s * s;
    const float slope = 1.0f + 3.0f * k1 * s2 + 5.0f * k2 * s2 * s2;
    s -= (distort(s) - r) / slope;
  }
  return s;
}

const std::vector<ViewerProfile>& ViewerProfile::shipped() {
  return kShipped;
}

const ViewerProfile* ViewerProfile::findShipped(const std::string& name) {
  for (const ViewerProfile& p : kShipped)
    if (p.name == name)
      return &p;
  return nullptr;
}

std::optional<ViewerProfile> ViewerProfile::fromJson(const std::string& text, std::string& error) {
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  ViewerProfile profile = kShipped.front();
  profile.name.clear();
  if (const auto name = json.find("name"); name != json.end() && name->is_string())
    profile.name = name->get<std::string>();
  std::string why;
  if (!readNumber(json, "screenToLens", profile.screenToLensMetres, why) ||
      !readNumber(json, "interLens", profile.interLensMetres, why) ||
      !readNumber(json, "k1", profile.k1, why) || !readNumber(json, "k2", profile.k2, why) ||
      !readNumber(json, "fieldOfView", profile.fieldOfViewDegrees, why) ||
      !plausible(profile, why)) {
    error = why;
    return std::nullopt;
  }
  return profile;
}

std::optional<ViewerProfile> ViewerProfile::readFile(const std::filesystem::path& path,
                                                     std::string& error) {
  const FileReadResult read = FileRead::regular(path, kMaxViewerFileBytes);
  if (!read) {
    error = read.problem;
    return std::nullopt;
  }
  std::string why;
  auto profile = fromJson(*read.content, why);
  if (!profile)
    error = path.string() + ": " + why;
  return profile;
}

std::string ViewerProfile::toJson() const {
  return nlohmann::json{{"name", name},
                        {"screenToLens", screenToLensMetres},
                        {"interLens", interLensMetres},
                        {"k1", k1},
                        {"k2", k2},
                        {"fieldOfView", fieldOfViewDegrees}}
      .dump(2);
}

}  // namespace orbek
