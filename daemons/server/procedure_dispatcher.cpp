#include "daemons/server/procedure_dispatcher.h"

#include <cstring>
#include <exception>

#include "daemons/server/request_frame_reader.h"

namespace daemons {

void ProcedureDispatcher::Add(std::int32_t procedure, ProcedureHandler handler) {
  m_handlers[procedure] = std::move(handler);
}

std::vector<unsigned char> ProcedureDispatcher::Dispatch(
    ConnectionId connection, const std::vector<unsigned char>& body) const {
  if (body.size() < 4) return ResultOnlyReply(kResultShortRequest);

  MessageReader request;
  auto* block = new unsigned char[body.size()];
  std::memcpy(block, body.data(), body.size());
  request.Adopt(block, static_cast<std::int32_t>(body.size()));

  std::int32_t procedure = 0;
  request.GetInt32(procedure);
  const auto handler = m_handlers.find(procedure);
  if (handler == m_handlers.end()) return ResultOnlyReply(kResultUnknownProcedure);

  ReplyWriter results;
  std::int32_t resultCode = kResultInternalFailure;
  try {
    resultCode = handler->second(connection, request, results);
  } catch (const std::exception&) {
    return ResultOnlyReply(kResultInternalFailure);
  }
  if (resultCode == kResultShortRequest) return ResultOnlyReply(kResultShortRequest);
  if (results.Size() + 4 > kFrameLengthLimit) return ResultOnlyReply(kResultReplyTooLarge);

  ReplyWriter reply;
  reply.PutInt32(resultCode);
  std::vector<unsigned char> bytes = reply.Take();
  bytes.insert(bytes.end(), results.Bytes().begin(), results.Bytes().end());
  return bytes;
}

std::vector<unsigned char> ResultOnlyReply(std::int32_t resultCode) {
  ReplyWriter reply;
  reply.PutInt32(resultCode);
  return reply.Take();
}

}  // namespace daemons
