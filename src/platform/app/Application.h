#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orbek {

// Which kind of player the game runs in. The game branches on Android against the rest
// (permissions, the Java side of the tracking start-up); Headless is the simulator without a
// window, which behaves like the desktop everywhere else.
enum class RuntimePlatform { LinuxPlayer, Android, Headless };

// What openURL does with an accepted address: remember it only (headless runs, tests), or
// also hand it to the system's browser (the desktop game with a window).
enum class OpenURLMode { Record, Launch };

// Application services: the data folder, the platform, quitting, opening web pages and the
// focus and pause state the loop keeps. Class-wide state, used from the main thread.
//
// Every default is the harmless one: no data folder (stored preferences stay in memory),
// addresses only recorded. The executable opts in to the real ones at start-up, so that no
// test or tool ever writes into the player's folder or opens a browser by accident.
class Application {
 public:
  // The folder of the player's stored data; empty until the executable sets it.
  static const std::filesystem::path& dataFolder();
  static void setDataFolder(std::filesystem::path folder);
  // False while another game holds the data folder: the stored values are read, and what this
  // process changes stays in its memory (the start-up says so once). True by default.
  static bool dataFolderWritable();
  static void setDataFolderWritable(bool writable);
  // Where the player's data lives when no --data-dir is given: $XDG_DATA_HOME/orbek, else
  // $HOME/.local/share/orbek, else "orbek-data" under the working folder.
  static std::filesystem::path defaultDataFolder();
  // The same rule on explicit values (null or empty means unset).
  static std::filesystem::path defaultDataFolder(const char* xdgDataHome, const char* home);

  static RuntimePlatform platform();
  static void setPlatform(RuntimePlatform platform);
  static bool isAndroid() { return platform() == RuntimePlatform::Android; }

  // Asks the loop to end after the current frame; the frame's work goes on.
  static void requestQuit();
  static bool quitRequested();

  // Opens a web page in the system's browser. Only http:// and https:// addresses with a
  // host are accepted; anything else is refused with an error line. The address is handed
  // over unchanged as one argument, never through a shell, and nobody waits for the browser.
  // Returns whether the address was accepted and handed over.
  static bool openURL(const std::string& url);
  static bool isOpenableURL(const std::string& url);
  // Opens a page shipped with the game, a file inside `folder`, in the system's browser as a
  // file:// address (recorded in openedURLs like any other). A page that does not exist, or
  // lies outside the folder once ".." and links are resolved, is refused with an error line.
  static bool openLocalPage(const std::filesystem::path& page, const std::filesystem::path& folder);
  // The file:// address of an absolute path, with everything but letters, digits, "/" and
  // "-._~" percent-encoded.
  static std::string fileURL(const std::filesystem::path& absolutePath);
  // The program and arguments openURL starts for an address.
  static std::vector<std::string> urlLaunchCommand(const std::string& url);
  static void setOpenURLMode(OpenURLMode mode);
  static OpenURLMode openURLMode();
  // The program that opens addresses ("xdg-open"); looked up on PATH.
  static void setURLLauncher(std::string program);
  // Every accepted address, in order.
  static const std::vector<std::string>& openedURLs();

  // Kept by the loop from the window's events; read by the game's pause and resume hooks.
  static bool isFocused();
  static void setFocused(bool focused);
  static bool isPaused();
  static void setPaused(bool paused);
  // Whether the game keeps running while it is not in front.
  static bool runInBackground();
  static void setRunInBackground(bool run);

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();

 private:
  static bool launchAccepted(const std::string& url);
};

}  // namespace orbek
