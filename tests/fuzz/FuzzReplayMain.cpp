// Replays one fuzz body over a corpus, in every build (no libFuzzer needed):
// each file given (or each file under a folder given), every eighth-length cut of it, and a
// fixed, seeded set of byte changes. A crash or a sanitizer report fails the run.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "FuzzBody.h"

namespace {

constexpr int kCuts = 8;
constexpr int kMutationsPerFile = 24;
constexpr unsigned kSeed = 20240611;
// Bytes that change the structure of JSON text most.
constexpr std::string_view kStructural = "{}[]\":,0-1e.\\/ \nntf";
// Counts and lengths that break binary records most: none, one, all bits, the sign bit.
constexpr uint32_t kEdgeNumbers[] = {0, 1, 0x7f, 0xff, 0xffff, 0x7fffffff, 0x80000000, 0xffffffff};

std::vector<std::filesystem::path> collect(int argc, char** argv) {
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path given = argv[i];
    if (std::filesystem::is_directory(given)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(given))
        if (entry.is_regular_file())
          files.push_back(entry.path());
    } else {
      files.push_back(given);
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string mutated(std::string text, std::mt19937& random) {
  if (text.empty())
    return text;
  std::uniform_int_distribution<size_t> position(0, text.size() - 1);
  std::uniform_int_distribution<int> choice(0, 4);
  std::uniform_int_distribution<size_t> edge(0, std::size(kEdgeNumbers) - 1);
  std::uniform_int_distribution<size_t> structural(0, kStructural.size() - 1);
  std::uniform_int_distribution<int> anyByte(0, 255);
  const size_t at = position(random);
  switch (choice(random)) {
    case 0:
      text[at] = kStructural[structural(random)];
      break;
    case 1:
      text[at] = static_cast<char>(anyByte(random));
      break;
    case 2:
      text.erase(at, 1);
      break;
    case 3:  // repeat a span: deeper nesting, more objects, more records
      text.insert(at, text.substr(at, std::min<size_t>(64, text.size() - at)));
      break;
    default: {  // a little-endian count or length at its edge
      const uint32_t number = kEdgeNumbers[edge(random)];
      for (size_t i = 0; i < 4 && at + i < text.size(); ++i)
        text[at + i] = static_cast<char>(number >> (8 * i));
      break;
    }
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::filesystem::path> files = collect(argc, argv);
  if (files.empty()) {
    std::fprintf(stderr, "usage: %s corpus-file-or-folder...\n", argv[0]);
    return 2;
  }
  std::mt19937 random(kSeed);
  size_t runs = 0;
  for (const auto& file : files) {
    const std::string text = readAll(file);
    orbek::fuzz::runBody(text);
    for (int cut = 1; cut < kCuts; ++cut)
      orbek::fuzz::runBody(std::string_view(text).substr(0, text.size() * cut / kCuts));
    for (int i = 0; i < kMutationsPerFile; ++i)
      orbek::fuzz::runBody(mutated(text, random));
    runs += 1 + (kCuts - 1) + kMutationsPerFile;
  }
  std::printf("%s replay over %zu files: %zu passed, 0 failed\n", orbek::fuzz::kBodyName,
              files.size(), runs);
  return 0;
}
