/*
 * Pins down the fallback behaviour of event handling: an unhandled error ends the process, other
 * events are ignored, and dispatching works with no handler registered. The registered handler is
 * one pointer shared by the whole program, so tests that set it put null back before their local
 * handlers disappear. Errors are raised in child processes because the call does not return.
 */
#include "runtime/event_interfaces.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "protocol/wire.h"
#include "runtime/event_dispatcher.h"

namespace {

class ShowUnitOnly : public DefaultPmEventHandler {
 public:
  int showUnitCalls = 0;
  void OnShowUnit(const char*) override { ++showUnitCalls; }
};

using DefaultPmEventHandlerDeathTest = ::testing::Test;

TEST_F(DefaultPmEventHandlerDeathTest, AnErrorEndsTheProgramWithStatusOneWhateverTheCode) {
  // Code 2 must still give exit status 1, which shows that the status is fixed and not taken from
  // the code.
  for (int code : {1, 2}) {
    DefaultPmEventHandler handler;
    EXPECT_EXIT(handler.OnPmError(code), ::testing::ExitedWithCode(1), "") << "code " << code;
  }
}

TEST_F(DefaultPmEventHandlerDeathTest, ExitHandlersRunBeforeTheProgramEnds) {
  // The exit handler is registered inside the child process, so the test process is unaffected. An
  // ending that skips exit handlers would leave stderr without the text.
  EXPECT_EXIT(
      {
        std::atexit([] { std::fputs("exit handler ran", stderr); });
        ShowUnitOnly().OnPmError(2);
      },
      ::testing::ExitedWithCode(1), "exit handler ran");
}

TEST(DefaultPmEventHandler, AHandlerOverridingOneOperationIgnoresEveryOtherEvent) {
  ShowUnitOnly handler;
  // Calling through the base reference uses virtual dispatch. Two of the calls pass a null string,
  // which the defaults have to accept.
  PmEventHandler& base = handler;
  base.OnCloseNow();
  base.OnPmActivate();
  base.OnChildStarted(1, "s", 2, 3, 4);
  base.OnChildEnded(1, nullptr, 2, 3);
  base.OnLaunch32(1, "s");
  base.OnNmOvMapStatus(1);
  base.OnCfgDbChange("ABC");
  base.OnScheduleChange(1, 2);
  base.OnUpdateDest(1, 2);
  base.OnAgentConsStatus("A");
  base.OnNoAgentConsStatus(nullptr);
  EXPECT_EQ(handler.showUnitCalls, 0);
  base.OnShowUnit("NODE1");
  EXPECT_EQ(handler.showUnitCalls, 1);
}

TEST(RegisteredHandler, IsNullUntilSetAndReplacedBySetting) {
  EXPECT_EQ(RegisteredHandler(), nullptr);
  ShowUnitOnly first, second;
  SetRegisteredHandler(&first);
  EXPECT_EQ(RegisteredHandler(), &first);
  SetRegisteredHandler(&second);
  EXPECT_EQ(RegisteredHandler(), &second);
  SetRegisteredHandler(nullptr);
}

TEST(RegisteredHandler, AnEventWithNoHandlerRegisteredRunsWithoutACall) {
  SetRegisteredHandler(nullptr);
  EventDispatcher dispatcher;
  dispatcher.SetEventId(kEventShowUnit, 5);
  MessageWriter writer;
  writer.PutInt32(5);
  writer.PutString("NODE1");
  MessageReader reader;
  auto* block = new unsigned char[writer.Size()];
  writer.CopyTo(block);
  reader.Adopt(block, writer.Size());
  dispatcher.Dispatch(reader);  // nothing to call; must not crash
  // Nothing remaining means the arguments are consumed even though no handler receives them.
  EXPECT_EQ(reader.Remaining(), 0);
}

}  // namespace
