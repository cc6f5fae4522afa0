/*
 * Keeps the application-wide settings and flags in one State object and opens web pages and
 * shipped pages in the system's browser. The accessors read and write that object without a lock.
 * openURL and openLocalPage each do their own checks and then meet in launchAccepted, which starts
 * the launcher through spawnDetached in Launch mode and records the address. Settings such as the
 * launcher and the mode take effect from the next address opened, so they must be set before it.
 */
#include "platform/app/Application.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>

#include "platform/core/Log.h"

extern char** environ;

namespace orbek {
namespace {

// Fixed when the program is built. Headless is never the built-in value; it has to be chosen
// through setPlatform().
constexpr RuntimePlatform kBuiltPlatform =
#ifdef __ANDROID__
    RuntimePlatform::Android;
#else
    RuntimePlatform::LinuxPlayer;
#endif

// The initializers here are the fresh-process values: resetClassState() assigns a new State, so a
// field added without an initializer may come back from a reset with no defined value.
struct State {
  std::filesystem::path dataFolder;
  bool dataFolderWritable = true;
  RuntimePlatform platform = kBuiltPlatform;
  bool quitRequested = false;
  OpenURLMode openURLMode = OpenURLMode::Record;
  std::string urlLauncher = "xdg-open";
  std::vector<std::string> openedURLs;
  bool focused = true;
  bool paused = false;
  bool runInBackground = false;
};

// Built on first use, so code that runs during static initialisation in another source file still
// finds it ready.
State& state() {
  static State theState;
  return theState;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size())
    return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i])
      return false;
  }
  return true;
}

bool isControlCharacter(char c) {
  // Where char is signed, the bytes of non-ASCII UTF-8 text are negative and would pass the "below
  // 0x20" test; as unsigned they are 0x80 or more and count as ordinary.
  auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}

// The address as it may appear in one log line: control characters would break the line.
std::string printable(const std::string& url) {
  std::string shown = url;
  for (char& c : shown)
    if (isControlCharacter(c))
      c = '?';
  return shown;
}

// Starts the program detached: its own session (a Ctrl-C to the game does not reach the
// browser), no stdin. A background thread collects its exit so no zombie is left behind
// and the game never waits for it.
std::optional<std::string> spawnDetached(const std::vector<std::string>& command) {
  // The pointers borrow the strings of `command`, which must not change or go away before the
  // spawn call returns. The cast is needed because the spawn interface takes non-const char
  // pointers.
  std::vector<char*> argv;
  for (const auto& arg : command)
    argv.push_back(const_cast<char*>(arg.c_str()));
  // The argument list is ended by a null pointer, not by a length.
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

  pid_t child = 0;
  // posix_spawnp looks the program up on PATH and returns the error number itself instead of
  // setting errno, so strerror gets the returned value. Zero means that the program was started,
  // not that it managed to show the page.
  int failure = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (failure != 0)
    return command[0] + ": " + std::strerror(failure);

  // The process id is captured by value because the detached thread outlives this call.
  std::thread([child] {
    int status = 0;
    // A signal can interrupt the wait before the child has ended; only that case is tried again.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return std::nullopt;
}

}  // namespace

void Application::resetClassState() {
  // Assigns over the same object, so references handed out earlier by dataFolder() and
  // openedURLs() stay valid and show the reset contents.
  state() = State{};
}

const std::filesystem::path& Application::dataFolder() {
  return state().dataFolder;
}

void Application::setDataFolder(std::filesystem::path folder) {
  state().dataFolder = std::move(folder);
}

bool Application::dataFolderWritable() {
  return state().dataFolderWritable;
}

void Application::setDataFolderWritable(bool writable) {
  state().dataFolderWritable = writable;
}

std::filesystem::path Application::defaultDataFolder() {
  // getenv gives null for an unset variable, which the other overload accepts.
  return defaultDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::filesystem::path Application::defaultDataFolder(const char* xdgDataHome, const char* home) {
  // A relative XDG_DATA_HOME is invalid and must be ignored.
  if (xdgDataHome && *xdgDataHome && std::filesystem::path(xdgDataHome).is_absolute())
    return std::filesystem::path(xdgDataHome) / "orbek";
  if (home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "orbek";
  return "orbek-data";
}

RuntimePlatform Application::platform() {
  return state().platform;
}

void Application::setPlatform(RuntimePlatform platform) {
  state().platform = platform;
}

void Application::requestQuit() {
  // The request stays set however often it is read; only resetClassState() clears it.
  state().quitRequested = true;
}

bool Application::quitRequested() {
  return state().quitRequested;
}

bool Application::isOpenableURL(const std::string& url) {
  std::string_view rest;
  if (startsWithIgnoringCase(url, "https://"))
    rest = std::string_view(url).substr(8);
  else if (startsWithIgnoringCase(url, "http://"))
    rest = std::string_view(url).substr(7);
  else
    return false;
  // A host must follow the scheme ("http:///etc/passwd" has none).
  if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#')
    return false;
  // Checks the whole address, not just the host. launchAccepted() relies on this when it logs an
  // address without passing it through printable().
  for (char c : url)
    if (isControlCharacter(c))
      return false;
  return true;
}

std::string Application::fileURL(const std::filesystem::path& absolutePath) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (char c : absolutePath.string()) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      url += c;
    } else {
      url += '%';
      url += kHex[byte >> 4];
      url += kHex[byte & 0x0F];
    }
  }
  return url;
}

bool Application::openLocalPage(const std::filesystem::path& page,
                                const std::filesystem::path& folder) {
  std::error_code error;
  // canonical() needs the path to exist and resolves it fully; with an error code it reports
  // failure there instead of throwing.
  const std::filesystem::path root = std::filesystem::canonical(folder, error);
  // The second lookup runs only if the first succeeded, because a successful call clears `error`
  // and would hide that the folder could not be resolved.
  const std::filesystem::path file =
      error ? std::filesystem::path() : std::filesystem::canonical(page, error);
  if (error || !std::filesystem::is_regular_file(file, error)) {
    log::error("Refused to open \"" + printable(page.string()) + "\": no such page");
    return false;
  }
  // Resolved first, so neither ".." nor a link can lead out of the folder.
  const auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  // The paths are compared component by component, and the whole root must be matched. For root
  // "/g/help", the file "/g/help/a.html" matches to the end, while "/g/help2/a.html" stops at
  // "help" against "help2"; a plain text prefix would have let it through.
  if (rootEnd != root.end()) {
    log::error("Refused to open \"" + printable(page.string()) + "\": only pages inside " +
               printable(root.string()) + " are opened");
    return false;
  }
  return launchAccepted(fileURL(file));
}

// An address found fit to open: started (or only remembered), and kept in the list.
bool Application::launchAccepted(const std::string& url) {
  // A failed launch returns before the address is recorded, so in Launch mode the list holds only
  // addresses whose launcher started.
  if (state().openURLMode == OpenURLMode::Launch) {
    if (auto failure = spawnDetached(urlLaunchCommand(url))) {
      log::error("Cannot open " + url + ": " + *failure);
      return false;
    }
  }
  state().openedURLs.push_back(url);
  return true;
}

std::vector<std::string> Application::urlLaunchCommand(const std::string& url) {
  // spawnDetached() takes the first element as the program, and the address stays one argument
  // whatever characters it holds.
  return {state().urlLauncher, url};
}

bool Application::openURL(const std::string& url) {
  if (!isOpenableURL(url)) {
    log::error("Refused to open \"" + printable(url) +
               "\": only http:// and https:// addresses are opened");
    return false;
  }
  return launchAccepted(url);
}

void Application::setOpenURLMode(OpenURLMode mode) {
  state().openURLMode = mode;
}

OpenURLMode Application::openURLMode() {
  return state().openURLMode;
}

void Application::setURLLauncher(std::string program) {
  // Taken as one program name and not split at spaces: options added after the name would become
  // part of the file name looked up.
  state().urlLauncher = std::move(program);
}

const std::vector<std::string>& Application::openedURLs() {
  // Refers to the live list, which grows with later openings; copy it to keep a snapshot.
  return state().openedURLs;
}

bool Application::isFocused() {
  return state().focused;
}

void Application::setFocused(bool focused) {
  state().focused = focused;
}

bool Application::isPaused() {
  return state().paused;
}

void Application::setPaused(bool paused) {
  // Only stores the flag. Focus, pause and runInBackground do not affect each other here, so the
  // caller has to combine them.
  state().paused = paused;
}

bool Application::runInBackground() {
  return state().runInBackground;
}

void Application::setRunInBackground(bool run) {
  state().runInBackground = run;
}

}  // namespace orbek
