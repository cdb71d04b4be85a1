/*
 * Drives a ProcedureDispatcher directly with request bodies, without a socket. The fixture
 * registers four small handlers, and the tests compare the bytes Dispatch returns. A served
 * request yields a big-endian int32 result code followed by the handler's results, while a refused
 * or failed one yields the code alone.
 */
#include "daemons/server/procedure_dispatcher.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "testing/raw_client.h"

namespace daemons {
namespace {

using Bytes = std::vector<unsigned char>;

// Builds a body with the server's own ReplyWriter: the procedure number first, then each argument
// as an int32, so Request(7, {40, 2}) is twelve bytes.
Bytes Request(std::int32_t procedure, const std::vector<std::int32_t>& arguments = {}) {
  ReplyWriter writer;
  writer.PutInt32(procedure);
  for (std::int32_t argument : arguments) writer.PutInt32(argument);
  return writer.Take();
}

std::int32_t ResultCode(const Bytes& reply) {
  MessageReader reader;
  kt_testing::LoadReader(reader, reply);
  // EXPECT_TRUE doesn't end the test, so code needs a defined value to return when the read fails.
  std::int32_t code = 12345;
  EXPECT_TRUE(reader.GetInt32(code));
  return code;
}

class ProcedureDispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 7: adds its two arguments; a missing one is a short request.
    m_dispatcher.Add(7, [](ConnectionId, MessageReader& in, ReplyWriter& out) {
      std::int32_t a = 0, b = 0;
      if (!in.GetInt32(a)) return kResultShortRequest;
      out.PutInt32(999);  // written before the second argument is checked: must be dropped
      if (!in.GetInt32(b)) return kResultShortRequest;
      // Removes the 999, so that a full request answers with the sum alone.
      out.Clear();
      out.PutInt32(a + b);
      return kResultSuccess;
    });
    m_dispatcher.Add(8, [](ConnectionId connection, MessageReader&, ReplyWriter& out) {
      out.PutInt32(static_cast<std::int32_t>(connection));
      return 5;
    });
    // The return type is spelled out because a body that only throws would be deduced as void.
    m_dispatcher.Add(9, [](ConnectionId, MessageReader&, ReplyWriter&) -> std::int32_t {
      throw std::runtime_error("handler fault");
    });
    m_dispatcher.Add(10, [](ConnectionId, MessageReader&, ReplyWriter& out) {
      // The handler itself reports success, so the too-large code expected for it has to come from
      // the dispatcher.
      out.PutString(std::string(kWireStringLimit, 'z'));
      return kResultSuccess;
    });
  }
  ProcedureDispatcher m_dispatcher;
};

TEST_F(ProcedureDispatcherTest, ReplyIsTheResultCodeThenTheResults) {
  const Bytes reply = m_dispatcher.Dispatch(1, Request(7, {40, 2}));
  // The first four bytes are the success code and the last four are 40 + 2 = 42.
  EXPECT_EQ(reply, Bytes({0, 0, 0, 0, 0, 0, 0, 42}));
  // A positive code keeps the results; the handler sees its connection.
  EXPECT_EQ(m_dispatcher.Dispatch(77, Request(8)), Bytes({0, 0, 0, 5, 0, 0, 0, 77}));
}

TEST_F(ProcedureDispatcherTest, RequestsItCannotServeGetOnlyAResultCode) {
  struct Case {
    const char* what;
    Bytes body;
    std::int32_t code;
  };
  const Case cases[] = {
      {"unknown procedure", Request(701), kResultUnknownProcedure},
      {"negative procedure", Request(-7), kResultUnknownProcedure},
      {"empty body", {}, kResultShortRequest},
      {"procedure number cut short", {0, 0, 7}, kResultShortRequest},
      {"second argument missing", Request(7, {1}), kResultShortRequest},
      {"handler throws", Request(9), kResultInternalFailure},
      {"results too large for a frame", Request(10), kResultReplyTooLarge},
  };
  for (const Case& c : cases) {
    const Bytes reply = m_dispatcher.Dispatch(1, c.body);
    // Four bytes are the code and nothing else; if the 999 written by procedure 7 survived its
    // short request, the reply would have eight.
    EXPECT_EQ(reply.size(), 4u) << c.what;
    EXPECT_EQ(ResultCode(reply), c.code) << c.what;
  }
}

}  // namespace
}  // namespace daemons
