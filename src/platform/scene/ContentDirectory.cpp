/*
 * Builds scene and template file paths from one process-wide base folder, read anew on each call,
 * so a changed folder applies from the next path asked for.
 */
#include "platform/scene/ContentDirectory.h"

namespace orbek {
namespace {

const char* const kDefaultDirectory = "content";

// Constructed on first use, so it is ready even during static initialization.
std::filesystem::path& directory() {
  static std::filesystem::path current = kDefaultDirectory;
  return current;
}

}  // namespace

void ContentDirectory::resetClassState() {
  directory() = kDefaultDirectory;
}

void ContentDirectory::set(std::filesystem::path folder) {
  directory() = std::move(folder);
}

const std::filesystem::path& ContentDirectory::get() {
  return directory();
}

std::filesystem::path ContentDirectory::sceneFile(const std::string& name) {
  return directory() / "scenes" / (name + ".json");
}

std::filesystem::path ContentDirectory::templateFile(const std::string& name) {
  return directory() / "templates" / (name + ".json");
}

bool ContentDirectory::isPlainName(const std::string& name) {
  if (name.empty() || name == "." || name == "..")
    return false;
  // Backslash is refused on every platform; an embedded null would end the path before ".json" in
  // C-string file calls.
  return name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace orbek
