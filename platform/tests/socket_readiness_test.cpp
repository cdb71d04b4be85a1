/*
 * Checks the rules that turn poll results into socket notices, without any real socket. A
 * SocketReadiness holds which conditions were requested and which are still armed. PollEventsFor
 * derives the events to poll from it, TakeReadiness turns the result into notices and disarms what
 * it reported, and RearmReadiness arms a condition again. The tests follow that cycle with a table
 * of single steps, a search through the possible results and longer sequences on one state.
 */
#include "platform/socket_readiness.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace platform {
namespace {

constexpr unsigned R = kSocketReadable;
constexpr unsigned W = kSocketWritable;
constexpr unsigned C = kSocketClosed;
constexpr unsigned kAll = R | W | C;

struct Case {
  const char* name;
  unsigned requested;
  unsigned armed;
  bool stream;
  short revents;
  StreamPeek peek;
  std::vector<unsigned> codes;  // notices, in order
  unsigned armedAfter;
};

// GoogleTest prints a parameter through this operator, so a failing case shows its name instead of
// raw bytes.
std::ostream& operator<<(std::ostream& out, const Case& c) {
  return out << c.name;
}

// Take "data and room": all three conditions are armed and poll reports input and output, so the
// notices are R and then W, and C alone stays armed. With data still waiting, a hang-up reports no
// close yet; C stays armed for later. An end of stream gives C, or R when closed was not
// requested, and leaves nothing armed.
const Case kCases[] = {
    {"connected stream: writable", kAll, kAll, true, POLLOUT, StreamPeek::kNotPeeked, {W}, R | C},
    {"data waiting", kAll, R | C, true, POLLIN, StreamPeek::kData, {R}, C},
    {"data and room", kAll, kAll, true, POLLIN | POLLOUT, StreamPeek::kData, {R, W}, C},
    {"peer closed", kAll, R | C, true, POLLIN, StreamPeek::kEndOfStream, {C}, 0},
    {"peer closed, no closed wanted", R, R, true, POLLIN, StreamPeek::kEndOfStream, {R}, 0},
    {"reset", kAll, R | C, true, POLLIN | POLLERR | POLLHUP, StreamPeek::kFailed, {C}, 0},
    {"hang-up with data first gives the data",
     kAll,
     R | C,
     true,
     POLLIN | POLLHUP,
     StreamPeek::kData,
     {R},
     C},
    {"hang-up while data is unread: writable only",
     kAll,
     W | C,
     true,
     POLLOUT | POLLHUP,
     StreamPeek::kNotPeeked,
     {W},
     C},
    {"closed only: end of stream", C, C, true, POLLRDHUP, StreamPeek::kNotPeeked, {C}, 0},
    {"error with only writable armed", kAll, W, true, POLLERR, StreamPeek::kNotPeeked, {W}, 0},
    {"datagram", R, R, false, POLLIN, StreamPeek::kNotPeeked, {R}, 0},
    {"datagram error", R, R, false, POLLIN | POLLERR, StreamPeek::kNotPeeked, {R}, 0},
    {"nothing happened", kAll, kAll, true, 0, StreamPeek::kNotPeeked, {}, kAll},
};

class TakeReadinessTest : public ::testing::TestWithParam<Case> {};

TEST_P(TakeReadinessTest, GivesTheNoticesAndDisarms) {
  const Case& c = GetParam();
  SocketReadiness readiness{c.requested, c.armed, c.stream, false};
  std::vector<unsigned> codes;
  // The notices are collected in the order given, since the order is part of what the table
  // expects.
  for (const ReadinessNotice& notice : TakeReadiness(readiness, c.revents, c.peek, 0)) {
    codes.push_back(notice.code);
  }
  EXPECT_EQ(codes, c.codes);
  EXPECT_EQ(readiness.armed, c.armedAfter);
}

INSTANTIATE_TEST_SUITE_P(Table, TakeReadinessTest, ::testing::ValuesIn(kCases));

// A loop that polls what PollEventsFor asks must never spin: every result that poll can give for
// those events disarms something.
TEST(SocketReadinessTest, EveryPollResultDisarmsSomething) {
  const short kPossible[] = {POLLIN, POLLOUT, POLLRDHUP, POLLERR, POLLHUP};
  for (bool stream : {true, false}) {
    // Each combination of the three flags is a number no larger than kAll, so counting up to it
    // visits them all.
    for (unsigned requested = 0; requested <= kAll; ++requested) {
      for (unsigned armed = 0; armed <= kAll; ++armed) {
        // Only a requested condition can be armed, so other pairs are not states to test.
        if ((armed & requested) != armed) continue;
        SocketReadiness before{requested, armed, stream, false};
        short asked = PollEventsFor(before);
        // With no events asked for, this state gives a polling loop nothing to wait on, so it is
        // left out.
        if (asked == 0) continue;
        // Each bit of subset picks one entry of kPossible: 5 is binary 00101 and stands for POLLIN
        // with POLLRDHUP. It starts at 1 because 0 would mean that nothing happened, and then
        // nothing has to be disarmed.
        for (unsigned subset = 1; subset < 32; ++subset) {
          short revents = 0;
          for (unsigned bit = 0; bit < 5; ++bit) {
            if (subset & (1u << bit)) revents |= kPossible[bit];
          }
          // POLLERR and POLLHUP are let through in any case, because poll reports them without
          // being asked.
          if (revents & ~(asked | POLLERR | POLLHUP)) continue;  // poll cannot give it
          for (StreamPeek peek : {StreamPeek::kData, StreamPeek::kEndOfStream, StreamPeek::kFailed,
                                  StreamPeek::kNotPeeked}) {
            // Keeps the pairs that fit together: a peek result where NeedsPeek asks for one, and
            // kNotPeeked where it does not.
            if ((peek == StreamPeek::kNotPeeked) == NeedsPeek(before, revents)) continue;
            // TakeReadiness changes its argument, so each try works on a copy and before stays as
            // it was for the comparison and the next try.
            SocketReadiness after = before;
            TakeReadiness(after, revents, peek, 0);
            EXPECT_NE(after.armed, before.armed)
                << "stream " << stream << " requested " << requested << " armed " << armed
                << " revents " << revents << " peek " << static_cast<int>(peek);
          }
        }
      }
    }
  }
}

TEST(SocketReadinessTest, PollEventsFollowTheArmedConditions) {
  struct {
    unsigned requested, armed;
    bool stream;
    short events;
  } cases[] = {
      {kAll, kAll, true, POLLIN | POLLOUT},
      {kAll, C, true, 0},  // read reported, awaiting the read: the end waits behind the data
      {C, C, true, POLLRDHUP},
      {C, C, false, 0},
      {R | W, W, true, POLLOUT},
      {0, 0, true, 0},
  };
  for (const auto& c : cases) {
    SocketReadiness readiness{c.requested, c.armed, c.stream, false};
    EXPECT_EQ(PollEventsFor(readiness), c.events) << c.requested << "/" << c.armed;
  }
}

TEST(SocketReadinessTest, SelectArmsAfreshAndRearmFollowsTheRequest) {
  // The bit 0x100 is none of the three conditions and must be dropped from both masks.
  SocketReadiness readiness = SelectReadiness(R | C | 0x100, true);
  EXPECT_EQ(readiness.requested, R | C);
  EXPECT_EQ(readiness.armed, R | C);

  // Called for its effect alone: it reports R and leaves just C armed, so that the rearming of R
  // below has something to do.
  TakeReadiness(readiness, POLLIN, StreamPeek::kData, 0);
  EXPECT_FALSE(RearmReadiness(readiness, W));  // never requested
  EXPECT_TRUE(RearmReadiness(readiness, R));
  EXPECT_FALSE(RearmReadiness(readiness, R));  // already armed

  // R is armed again here, yet the end of the stream gives the single notice C and no R beside it.
  auto notices = TakeReadiness(readiness, POLLIN, StreamPeek::kEndOfStream, 0);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].code, C);
  EXPECT_FALSE(RearmReadiness(readiness, R));  // closed ends read notifications
  EXPECT_EQ(PollEventsFor(readiness), 0);

  // Selecting anew starts over: the close already reported is forgotten and both conditions are
  // armed again.
  readiness = SelectReadiness(R | C, true);
  EXPECT_EQ(readiness.armed, R | C);
  EXPECT_FALSE(readiness.closedReported);
}

// The error number, here 104, travels with the closed notice and comes back through
// ReadinessError. The writable notice of the same poll result carries no error, so its packed
// value equals the bare flag.
TEST(SocketReadinessTest, ClosedCarriesTheErrorInTheHighHalf) {
  SocketReadiness readiness = SelectReadiness(kAll, true);
  auto notices = TakeReadiness(readiness, POLLERR | POLLHUP, StreamPeek::kNotPeeked, 104);
  // Must hold before the entries are used: the closed notice comes first and the writable one
  // second.
  ASSERT_EQ(notices.size(), 2u);
  LParam lParam = ReadinessLParam(notices[0]);
  EXPECT_EQ(ReadinessCode(lParam), kSocketClosed);
  EXPECT_EQ(ReadinessError(lParam), 104);
  EXPECT_EQ(ReadinessLParam(notices[1]), static_cast<LParam>(kSocketWritable));
}

}  // namespace
}  // namespace platform
