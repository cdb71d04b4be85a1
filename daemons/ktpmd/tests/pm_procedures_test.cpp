/*
 * Drives the procedures through a dispatcher inside the test, without a daemon: a connection is
 * just the number given to Call. A test writes its request with ReplyWriter, Call dispatches it
 * and takes off the result code, and the MessageReader then gives the results in their order.
 * Calls in one test share m_state, so what one connection registers is seen by the others. Events
 * go out as real datagrams and arrive at an EventSocket.
 */
#include "daemons/ktpmd/pm_procedures.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "daemons/ktpmd/event_ids.h"
#include "daemons/server/reply_writer.h"
#include "platform/sockets.h"
#include "testing/raw_client.h"

namespace ktpmd {
namespace {

using daemons::ReplyWriter;
using Body = std::vector<unsigned char>;

// A program's event socket on 127.0.0.1.
class EventSocket {
 public:
  EventSocket()
      : m_fd(platform::BoundLoopbackSocket(SOCK_DGRAM, 0)), m_port(platform::BoundPort(m_fd)) {}
  ~EventSocket() { ::close(m_fd); }
  std::uint16_t Port() const { return m_port; }
  // No datagram within the timeout gives nullopt, which lets a test check that none came. An empty
  // datagram would give an empty body instead.
  std::optional<Body> Receive(int timeoutMs = 2000) {
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) != 1) return std::nullopt;
    // Twice the 1024 bytes allowed for an event, so one that is too long would show its real size
    // and not be cut to fit.
    Body bytes(2048);
    const ssize_t n = ::recv(m_fd, bytes.data(), bytes.size(), 0);
    if (n < 0) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(n));
    return bytes;
  }

 private:
  // Must stay ahead of m_port: members are initialised in this order, and the port is read from
  // the bound socket.
  int m_fd;
  std::uint16_t m_port = 0;
};

class PmProceduresTest : public ::testing::Test {
 protected:
  PmProceduresTest() { AddPmProcedures(m_dispatcher, m_state); }

  // The reply's result code, and a reader over the results behind it.
  std::int32_t Call(daemons::ConnectionId connection, const ReplyWriter& request,
                    MessageReader& results) {
    kt_testing::LoadReader(results, m_dispatcher.Dispatch(connection, request.Bytes()));
    std::int32_t code = 0;
    // The preset 0 means success, so a reply without a code has to fail here.
    EXPECT_TRUE(results.GetInt32(code));
    return code;
  }
  std::int32_t Call(daemons::ConnectionId connection, const ReplyWriter& request) {
    MessageReader results;
    return Call(connection, request, results);
  }

  // A register request in which only the port and the program number vary.
  static ReplyWriter Registration(std::uint16_t port, std::int32_t program) {
    ReplyWriter w;
    w.PutInt32(kPmRegister);
    w.PutUInt16(port);
    w.PutString("Windows");
    w.PutInt32(program);
    w.PutString("");
    w.PutInt32(-1);
    w.PutInt32(-1);
    return w;
  }
  std::int32_t Count(std::int32_t program) {
    ReplyWriter w;
    w.PutInt32(kPmRegisteredCount);
    w.PutInt32(program);
    MessageReader results;
    // Connection 9 never registers anything in these tests, so counting does not disturb what is
    // counted.
    EXPECT_EQ(Call(9, w, results), 0);
    std::int32_t count = -1;
    EXPECT_TRUE(results.GetInt32(count));
    return count;
  }

  // Declared before the dispatcher, so that it is destroyed after the procedures that work on it.
  PmState m_state;
  daemons::ProcedureDispatcher m_dispatcher;
};

TEST_F(PmProceduresTest, GivesEventIdsAndAnswersTheOfferedProcedures) {
  ReplyWriter id;
  id.PutInt32(kPmGetEventId);
  id.PutString("wm_ShowUnit");
  MessageReader results;
  ASSERT_EQ(Call(1, id, results), 0);
  std::int32_t value = 0;
  ASSERT_TRUE(results.GetInt32(value));
  EXPECT_EQ(value, EventIdOf("wm_ShowUnit"));

  ReplyWriter p2;
  p2.PutInt32(kPmProcedure2);
  EXPECT_EQ(Call(1, p2), 0);

  ReplyWriter p13;
  p13.PutInt32(kPmProcedure13);
  p13.PutInt32(5);
  MessageReader flag;
  ASSERT_EQ(Call(1, p13, flag), 0);
  // Preset to the opposite of the expected answer, as `handle` is below with 1, so that the value
  // must come from the reply.
  bool set = false;
  EXPECT_TRUE(flag.GetBool(set));
  EXPECT_TRUE(set);

  ReplyWriter p14;
  p14.PutInt32(kPmFindWindow);
  p14.PutInt32(26);
  p14.PutString("");
  MessageReader window;
  ASSERT_EQ(Call(1, p14, window), 0);
  std::uint16_t handle = 1;
  EXPECT_TRUE(window.GetUInt16(handle));
  EXPECT_EQ(handle, 0);
}

TEST_F(PmProceduresTest, AnswersAStartWithTheCommandLineForTheCaller) {
  // The path with a blank stays one quoted word. 12345 has no template: the call still succeeds,
  // with an empty command line.
  const struct {
    std::int32_t program;
    std::string argument;
    std::string commandLine;
  } cases[] = {{37, "/doc/Frad SNMP.htm", "xdg-open \"/doc/Frad SNMP.htm\""}, {12345, "x", ""}};
  for (const auto& c : cases) {
    ReplyWriter w;
    w.PutInt32(kPmStartProgram);
    w.PutString("Windows");
    w.PutInt32(c.program);
    w.PutString("");
    w.PutInt32(-1);
    w.PutInt32(-1);
    w.PutString(c.argument);
    MessageReader results;
    ASSERT_EQ(Call(1, w, results), 0);
    bool handled = true;
    char* commandLine = nullptr;
    ASSERT_TRUE(results.GetBool(handled));
    ASSERT_TRUE(results.GetString(commandLine));
    EXPECT_FALSE(handled);
    EXPECT_EQ(std::string(commandLine), c.commandLine);
    delete[] commandLine;
  }
}

TEST_F(PmProceduresTest, SendsAnEventToEveryRegisteredProgramOfTheNumber) {
  EventSocket first, second, other;
  ASSERT_EQ(Call(1, Registration(first.Port(), 26)), 0);
  ASSERT_EQ(Call(2, Registration(second.Port(), 26)), 0);
  ASSERT_EQ(Call(3, Registration(other.Port(), 4)), 0);
  EXPECT_EQ(Count(26), 2);
  // The reply that Count reads has more behind the count: the event ports, in the order of
  // registration here.
  ReplyWriter ports;
  ports.PutInt32(kPmRegisteredCount);
  ports.PutInt32(26);
  MessageReader listed;
  ASSERT_EQ(Call(9, ports, listed), 0);
  std::int32_t count = 0;
  std::uint16_t firstPort = 0, secondPort = 0;
  ASSERT_TRUE(listed.GetInt32(count) && listed.GetUInt16(firstPort) &&
              listed.GetUInt16(secondPort));
  EXPECT_EQ(firstPort, first.Port());
  EXPECT_EQ(secondPort, second.Port());

  ReplyWriter send;
  send.PutInt32(kPmSendEvent);
  send.PutInt32(26);
  send.PutString("wm_ShowUnit");
  send.PutString("NODE1");
  MessageReader results;
  ASSERT_EQ(Call(4, send, results), 0);
  std::int32_t sent = 0;
  ASSERT_TRUE(results.GetInt32(sent));
  EXPECT_EQ(sent, 2);

  // The datagram holds the event's id and then its parameters; neither its name nor the program
  // number is sent.
  ReplyWriter expected;
  expected.PutInt32(EventIdOf("wm_ShowUnit"));
  expected.PutString("NODE1");
  EXPECT_EQ(first.Receive(), expected.Bytes());
  EXPECT_EQ(second.Receive(), expected.Bytes());
  // The wait for nothing takes its whole timeout, so it is kept to 100 ms.
  EXPECT_EQ(other.Receive(100), std::nullopt);
}

TEST_F(PmProceduresTest, ARegistrationEndsWithItsConnectionAndCanMoveItsPort) {
  EventSocket before, after;
  ASSERT_EQ(Call(1, Registration(before.Port(), 26)), 0);
  // Moves the port of the calling connection's registration, so it has to come from connection 1.
  ReplyWriter move;
  move.PutInt32(kPmProcedure4);
  move.PutUInt16(after.Port());
  ASSERT_EQ(Call(1, move), 0);
  ReplyWriter send;
  send.PutInt32(kPmSendEvent);
  send.PutInt32(26);
  send.PutString("wm_CloseNow");
  ASSERT_EQ(Call(2, send), 0);
  // An event without parameters is just its 4-byte id. If none arrives, value_or gives size 0 and
  // the check fails without throwing.
  EXPECT_EQ(after.Receive().value_or(Body{}).size(), 4u);
  EXPECT_EQ(before.Receive(100), std::nullopt);

  // Stands in for the connection closing, since the dispatcher here has no real connections.
  m_state.registry.Forget(1);
  EXPECT_EQ(Count(26), 0);
}

TEST_F(PmProceduresTest, RefusesAnEventThatWouldNotFitOneDatagram) {
  EventSocket program;
  ASSERT_EQ(Call(1, Registration(program.Port(), 26)), 0);
  for (std::size_t textLength : {1014u, 1015u}) {
    // id, an integer, the string's length and its text: 1024 bytes, then one too many.
    ReplyWriter send;
    send.PutInt32(kPmSendEvent);
    send.PutInt32(26);
    send.PutString("wm_ShowUnit");
    send.PutInt32(0);
    send.PutString(std::string(textLength, 'x'));
    // With 1014 characters the sum is 4 + 4 + 2 + 1014 = 1024 and fits; with 1015 it is 1025, and
    // the event is refused and not sent.
    const bool fits = 4 + 4 + 2 + textLength <= 1024;
    EXPECT_EQ(Call(2, send), fits ? 0 : kPmResultEventTooLarge) << textLength;
    EXPECT_EQ(program.Receive(fits ? 2000 : 100).has_value(), fits) << textLength;
  }
}

TEST_F(PmProceduresTest, ArgumentsThatEndEarlyAreAShortRequest) {
  // kPmProcedure2 is left out because it takes no arguments: its bare number is a whole request
  // and is answered with 0 above.
  const std::int32_t procedures[] = {kPmRegister,    kPmProcedure4,  kPmStartProgram,
                                     kPmGetEventId,  kPmProcedure13, kPmFindWindow,
                                     kPmProcedure15, kPmSendEvent,   kPmRegisteredCount};
  for (std::int32_t procedure : procedures) {
    ReplyWriter w;
    w.PutInt32(procedure);
    EXPECT_EQ(Call(1, w), daemons::kResultShortRequest) << procedure;
  }
  // A register request that ends early must not leave a registration behind.
  EXPECT_EQ(m_state.registry.Size(), 0u);
}

}  // namespace
}  // namespace ktpmd
