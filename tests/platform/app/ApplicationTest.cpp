/*
 * Checks the static Application interface: its defaults, the choice of data folder, which
 * addresses openURL accepts and how it starts the launcher. In Record mode, the default, an
 * accepted address is appended to openedURLs; in Launch mode a program is started with it. The
 * address checks rely on Record, and only the two launch tests switch the mode.
 */
#include "platform/app/Application.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"

namespace orbek {
namespace {

// A valid web address full of characters a shell would act on; it has to arrive unchanged, as one
// piece.
const std::string kShellBait =
    "https://example.com/a;touch /tmp/orbek-pwned|cat&x=$(id)`id`'q'\"r\">o<i*?~\\";

TEST(ApplicationTest, StartsWithHarmlessDefaults) {
  EXPECT_TRUE(Application::dataFolder().empty());
  EXPECT_EQ(Application::openURLMode(), OpenURLMode::Record);
  EXPECT_FALSE(Application::quitRequested());
  EXPECT_FALSE(Application::isAndroid());
  EXPECT_TRUE(Application::isFocused());
  EXPECT_FALSE(Application::isPaused());
}

TEST(ApplicationTest, DefaultDataFolderFollowsXdgThenHome) {
  // The first value counts only when it is an absolute path; empty, null or relative falls through
  // to home, and without either the folder is a relative one. Both are passed in, so the test does
  // not depend on the environment.
  struct Case {
    const char* xdgDataHome;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/data", "/home/p", "/data/orbek"},
      {"", "/home/p", "/home/p/.local/share/orbek"},
      {nullptr, "/home/p", "/home/p/.local/share/orbek"},
      {"relative/data", "/home/p", "/home/p/.local/share/orbek"},
      {nullptr, nullptr, "orbek-data"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(Application::defaultDataFolder(c.xdgDataHome, c.home), c.expected);
  }
}

TEST(ApplicationTest, OpensOnlyWebAddressesWithAHost) {
  struct Case {
    // A std::string, because the last case contains a NUL. Its length is given as 20 + 1 + 4 = 25;
    // without that the text would end at the NUL and look like an acceptable address.
    std::string url;
    bool accepted;
  } cases[] = {
      {"http://example.com", true},
      {"https://example.com/privacy?lang=en#top", true},
      {"HTTPS://Example.com/", true},
      {kShellBait, true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"", false},
      {"http:/x", false},
      {"http://", false},
      {"https:///etc/passwd", false},
      {"ftp://example.com", false},
      {" https://example.com", false},
      {"https://example.com/\nsecond line", false},
      {std::string("https://example.com/\0tail", 25), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    testing::LogCapture log;
    // The record grows from case to case, so each one compares with the count before it.
    const size_t before = Application::openedURLs().size();

    EXPECT_EQ(Application::openURL(c.url), c.accepted);
    if (c.accepted) {
      // Stops the test before back() could be called on an empty list.
      ASSERT_EQ(Application::openedURLs().size(), before + 1);
      EXPECT_EQ(Application::openedURLs().back(), c.url);
      EXPECT_TRUE(log.lines().empty());
    } else {
      EXPECT_EQ(Application::openedURLs().size(), before);
      ASSERT_EQ(log.lines().size(), 1u);
      // rfind from position 0 matches only at the start, so this checks the prefix alone.
      EXPECT_EQ(log.lines()[0].rfind("error: Refused to open \"", 0), 0u) << log.lines()[0];
    }
  }
}

TEST(ApplicationTest, RefusedAddressIsLoggedOnOneLine) {
  testing::LogCapture log;
  Application::openURL("javascript:a\nb");
  // The line break in the address is written as "?", which keeps the message to one log line.
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{"error: Refused to open \"javascript:a?b\": only http:// "
                                     "and https:// addresses are opened"});
}

TEST(ApplicationTest, AddressIsOneArgumentOfTheLauncher) {
  EXPECT_EQ(Application::urlLaunchCommand(kShellBait),
            (std::vector<std::string>{"xdg-open", kShellBait}));
}

TEST(ApplicationTest, LaunchStartsTheProgramWithoutWaiting) {
  Application::setOpenURLMode(OpenURLMode::Launch);
  // The standard "true" command ignores its arguments and succeeds, so no browser opens.
  Application::setURLLauncher("true");
  testing::LogCapture log;
  EXPECT_TRUE(Application::openURL(kShellBait));
  EXPECT_TRUE(log.lines().empty());
}

TEST(ApplicationTest, LaunchFailureIsReportedNotFatal) {
  Application::setOpenURLMode(OpenURLMode::Launch);
  Application::setURLLauncher("orbek-no-such-launcher");
  testing::LogCapture log;
  EXPECT_FALSE(Application::openURL("https://example.com"));
  EXPECT_EQ(log.lines(), std::vector<std::string>{
                             "error: Cannot open https://example.com: orbek-no-such-launcher: No "
                             "such file or directory"});
  // A failed launch does not count as an opened address.
  EXPECT_TRUE(Application::openedURLs().empty());
}

}  // namespace
}  // namespace orbek
