#pragma once
// ProcedureDispatcher turns one request body into one reply body through a table of handlers
// keyed by procedure number. A request body is the 32-bit procedure number and its arguments; a
// reply body is the 32-bit result code and the procedure's results.
//
// The dispatcher answers by itself when no handler can: kResultUnknownProcedure for a number
// without a handler, kResultShortRequest for a body too short to hold the procedure number. A
// handler reads its arguments, writes its results and returns the result code; when it returns
// kResultShortRequest (an argument ended early) the results it wrote are dropped, so that reply
// holds only the code. A handler that throws is answered with kResultInternalFailure; the daemon
// goes on serving.

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <vector>

#include "daemons/server/reply_writer.h"
#include "protocol/result_codes.h"
#include "protocol/wire.h"

namespace daemons {

using ::kResultInternalFailure;
using ::kResultReplyTooLarge;
using ::kResultShortRequest;
using ::kResultSuccess;
using ::kResultUnknownProcedure;
// Returned by a handler that cannot serve its request yet (the store is locked by another
// process, say): nothing is sent, and the server hands the same request to the dispatcher again
// a moment later, serving the connection's later requests only after it. Never sent to a client.
constexpr std::int32_t kResultNotYet = std::numeric_limits<std::int32_t>::min();

// Names one client connection for as long as the daemon runs; never reused.
using ConnectionId = std::uint64_t;

// `arguments` stands just past the procedure number; the reader owns the request body.
using ProcedureHandler = std::function<std::int32_t(
    ConnectionId connection, MessageReader& arguments, ReplyWriter& results)>;

class ProcedureDispatcher {
 public:
  // A later handler for the same number replaces the earlier one.
  void Add(std::int32_t procedure, ProcedureHandler handler);
  bool Has(std::int32_t procedure) const { return m_handlers.count(procedure) != 0; }

  // The reply body for one request body.
  std::vector<unsigned char> Dispatch(ConnectionId connection,
                                      const std::vector<unsigned char>& body) const;
  // The same reply as a whole frame (its length prefix, then the body) in `frame`. `results` is
  // the handlers' scratch space. Both keep their capacity from call to call: a server that passes
  // the same ones for every request allocates nothing for its replies. Returns the result code;
  // for kResultNotYet `frame` holds nothing to send.
  std::int32_t DispatchFrame(ConnectionId connection, const std::vector<unsigned char>& body,
                             ReplyWriter& results, std::vector<unsigned char>& frame) const;

 private:
  // The result code; `results` holds the results that go with it (none for a code that the
  // dispatcher gives itself).
  std::int32_t Answer(ConnectionId connection, const std::vector<unsigned char>& body,
                      ReplyWriter& results) const;

  std::map<std::int32_t, ProcedureHandler> m_handlers;
};

// A reply body that holds only a result code.
std::vector<unsigned char> ResultOnlyReply(std::int32_t resultCode);

}  // namespace daemons
