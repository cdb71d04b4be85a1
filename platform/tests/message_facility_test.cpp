/*
 * Checks the numbers given to registered message names and the life of windows in the poll
 * facility. The window tests install a new facility for each test and remove it afterwards, and
 * the window procedure reaches it through Facility(). A window's data pointer carries a log to the
 * procedure, which notes there what happens during destruction, so the test can read it once
 * DestroyWindow has returned.
 */
#include "platform/message_facility.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "platform/poll_message_facility.h"

namespace platform {
namespace {

TEST(RegisteredMessageTest, SameNameSameNumberFromC000) {
  MessageId first = RegisterMessage("wm_RegisteredFirst");
  EXPECT_GE(first, 0xC000u);
  EXPECT_EQ(RegisterMessage("wm_RegisteredFirst"), first);
  EXPECT_NE(RegisterMessage("wm_RegisteredSecond"), first);
}

// Four threads register the same 50 names at once. Each must collect the same list, and the set of
// 50 distinct values shows that no two names were given one number.
TEST(RegisteredMessageTest, ThreadsAgreeOnNumbers) {
  std::vector<std::vector<MessageId>> seen(4);
  std::vector<std::thread> threads;
  for (auto& numbers : seen) {
    threads.emplace_back([&numbers] {
      for (int i = 0; i < 50; ++i)
        numbers.push_back(RegisterMessage("wm_Race" + std::to_string(i)));
    });
  }
  // The threads write into the elements of seen, so they must all be joined before the lists are
  // compared.
  for (auto& thread : threads) thread.join();
  for (const auto& numbers : seen) EXPECT_EQ(numbers, seen[0]);
  EXPECT_EQ(std::set<MessageId>(seen[0].begin(), seen[0].end()).size(), 50u);
}

struct DestroyLog {
  MessageFacility* facility = nullptr;
  int destroyMessages = 0;
  // Starts as true, so a false afterwards proves that the procedure ran and that its nested
  // DestroyWindow was refused.
  bool destroyAgainAnswer = true;
};

MessageResult DestroyingProcedure(WindowHandle window, MessageId message, WParam, LParam) {
  auto* log = static_cast<DestroyLog*>(Facility().WindowData(window));
  // A window has no data until SetWindowData is called, so the log may be null here.
  if (message == kDestroyMessage && log != nullptr) {
    ++log->destroyMessages;
    // The procedure still sees its window while it is being destroyed, but cannot destroy it twice.
    log->destroyAgainAnswer = Facility().DestroyWindow(window);
  }
  return 42;
}

class WindowsTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallFacility(MakePollMessageFacility()); }
  void TearDown() override { InstallFacility(nullptr); }
};

TEST_F(WindowsTest, ClassesWindowsAndData) {
  MessageFacility& facility = Facility();
  EXPECT_TRUE(facility.RegisterClass("KtRpcClnt", DestroyingProcedure));
  EXPECT_FALSE(facility.RegisterClass("KtRpcClnt", DestroyingProcedure));
  EXPECT_FALSE(facility.RegisterClass("KtNoProcedure", nullptr));
  EXPECT_EQ(facility.CreateWindow("KtUnknown"), 0u);

  WindowHandle first = facility.CreateWindow("KtRpcClnt");
  WindowHandle second = facility.CreateWindow("KtRpcClnt");
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, second);
  EXPECT_TRUE(facility.IsWindow(first));
  EXPECT_EQ(facility.WindowData(first), nullptr);

  // The window keeps this bare pointer and the procedure writes through it, so the log must live
  // until the window is destroyed.
  DestroyLog log;
  facility.SetWindowData(first, &log);
  EXPECT_EQ(facility.WindowData(first), &log);
  EXPECT_EQ(facility.WindowData(second), nullptr);
  // The 42 is the procedure's own return value handed back by SendMessage; once the window is gone
  // the same call gives 0.
  EXPECT_EQ(facility.SendMessage(first, 0x400, 0, 0), 42);

  EXPECT_TRUE(facility.DestroyWindow(first));
  // One message in spite of two DestroyWindow calls: the nested one must not send a second.
  EXPECT_EQ(log.destroyMessages, 1);
  EXPECT_FALSE(log.destroyAgainAnswer);
  EXPECT_FALSE(facility.IsWindow(first));
  EXPECT_EQ(facility.WindowData(first), nullptr);
  EXPECT_EQ(facility.SendMessage(first, 0x400, 0, 0), 0);
  EXPECT_FALSE(facility.PostMessage(first, 0x400, 0, 0));
  EXPECT_NE(facility.CreateWindow("KtRpcClnt"), first);  // handles are not reused
}

}  // namespace
}  // namespace platform
