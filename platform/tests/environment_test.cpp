/*
 * Checks which directories follow from the environment variables, and that message boxes and
 * window activation go through an installed function. The table loops change the variables of the
 * test process itself, and the checks after them rely on what the last row left. The function
 * tests finish by installing an empty one, so that no later call reaches a lambda whose captured
 * locals are gone.
 */
#include "platform/environment.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/message_box.h"
#include "platform/window_front.h"

namespace platform {
namespace {

struct ProfileDirectoryCase {
  const char* profileDir;
  const char* configHome;
  const char* home;
  const char* expected;
};

void SetOrUnset(const char* name, const char* value) {
  if (value) {
    // The 1 makes setenv replace the value left by the row before.
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

TEST(EnvironmentTest, ProfileDirectoryFollowsTheVariablesInOrder) {
  const ProfileDirectoryCase cases[] = {
      {"/p", "/c", "/h", "/p/"},
      {"/p/", nullptr, "/h", "/p/"},
      {nullptr, "/c", "/h", "/c/quillon/"},
      {nullptr, "/c/", "/h", "/c/quillon/"},
      {nullptr, nullptr, "/h", "/h/.config/quillon/"},
      {"", "", "/h/", "/h/.config/quillon/"},
  };
  for (const auto& c : cases) {
    SetOrUnset("KT_PROFILE_DIR", c.profileDir);
    SetOrUnset("XDG_CONFIG_HOME", c.configHome);
    SetOrUnset("HOME", c.home);
    EXPECT_EQ(ProfileDirectory(), c.expected) << "expected " << c.expected;
  }
  // HOME is still "/h/" from the last row, and its slash is not doubled.
  EXPECT_EQ(DefaultInstallDirectory(), "/h/tavrin/");
}

TEST(EnvironmentTest, LocatorDirectoryIsTempAsItStandsElseRuntimeDirElseTheUsersOwn) {
  // The user id in the name keeps users who share /tmp apart.
  const std::string own = "/tmp/quillon-" + std::to_string(getuid()) + "/";
  struct Case {
    const char* temp;
    const char* runtimeDir;
    std::string expected;
  } cases[] = {
      {"/var/x", "/run/user/5", "/var/x"},
      {"", "/run/user/5", ""},
      {nullptr, "/run/user/5", "/run/user/5/"},
      {nullptr, "/run/user/5/", "/run/user/5/"},
      {nullptr, "", own},
      {nullptr, nullptr, own},
  };
  // TEMP comes back unchanged, so "/var/x" gains no slash, whereas "/run/user/5" from
  // XDG_RUNTIME_DIR does.
  for (const Case& c : cases) {
    SetOrUnset("TEMP", c.temp);
    SetOrUnset("XDG_RUNTIME_DIR", c.runtimeDir);
    EXPECT_EQ(LocatorDirectory(), c.expected)
        << (c.temp ? c.temp : "(unset)") << " " << (c.runtimeDir ? c.runtimeDir : "(unset)");
  }
  EXPECT_EQ(DefaultLocatorDirectory(), own);
  EXPECT_FALSE(GetEnvironment("TEMP").has_value());
}

TEST(MessageBoxTest, GoesThroughTheInstalledPresenter) {
  std::vector<std::string> shown;
  SetMessageBoxPresenter([&](const MessageBoxRequest& request) {
    shown.push_back(request.caption + "|" + request.text + "|" + std::to_string(request.style));
    return kAnswerNo;
  });
  EXPECT_EQ(ShowMessageBox("Nm Error: error = 1", "Pellaro", kBoxYesNo), kAnswerNo);
  SetMessageBoxPresenter({});
  EXPECT_EQ(ShowMessageBox("text", "caption", kBoxYesNo), kAnswerYes);
  EXPECT_EQ(ShowMessageBox("text", "caption", kBoxOk), kAnswerOk);
  // One entry, since the two later calls ran without a presenter and got default answers; its 4 is
  // the kBoxYesNo style passed above.
  EXPECT_EQ(shown, std::vector<std::string>{"Pellaro|Nm Error: error = 1|4"});
}

TEST(WindowFrontTest, DoesNothingWithoutAnActivator) {
  BringWindowToFront(7);
  std::uint32_t brought = 0;
  SetWindowActivator([&](std::uint32_t window) { brought = window; });
  BringWindowToFront(9);
  SetWindowActivator({});
  BringWindowToFront(11);
  EXPECT_EQ(brought, 9u);
}

}  // namespace
}  // namespace platform
