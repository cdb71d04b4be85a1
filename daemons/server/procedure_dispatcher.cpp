#include "daemons/server/procedure_dispatcher.h"

#include <cstring>
#include <exception>

#include "daemons/server/request_frame_reader.h"

namespace daemons {

void ProcedureDispatcher::Add(std::int32_t procedure, ProcedureHandler handler) {
  m_handlers[procedure] = std::move(handler);
}

namespace {

void AppendBigEndian32(std::vector<unsigned char>& bytes, std::uint32_t value) {
  const unsigned char field[4] = {
      static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
      static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
  bytes.insert(bytes.end(), field, field + 4);
}

}  // namespace

std::int32_t ProcedureDispatcher::Answer(ConnectionId connection,
                                         const std::vector<unsigned char>& body,
                                         ReplyWriter& results) const {
  // The writer is reused between requests, so the previous reply's bytes must go before any return
  // below.
  results.Clear();
  if (body.size() < 4) return kResultShortRequest;

  MessageReader request;
  // The reader takes ownership of the block it adopts, so it gets a heap copy and the caller's
  // body stays reusable.
  auto* block = new unsigned char[body.size()];
  std::memcpy(block, body.data(), body.size());
  request.Adopt(block, static_cast<std::int32_t>(body.size()));

  std::int32_t procedure = 0;
  request.GetInt32(procedure);
  const auto handler = m_handlers.find(procedure);
  if (handler == m_handlers.end()) return kResultUnknownProcedure;

  std::int32_t resultCode = kResultInternalFailure;
  try {
    resultCode = handler->second(connection, request, results);
  } catch (const std::exception&) {
    resultCode = kResultInternalFailure;
    // Results written before the throw would otherwise follow the failure code.
    results.Clear();
  }
  if (resultCode == kResultShortRequest) results.Clear();
  // The result code takes 4 bytes of the body, so 32763 bytes of results still fit and 32764
  // become kResultReplyTooLarge.
  if (results.Size() + 4 > kFrameLengthLimit) {
    results.Clear();
    return kResultReplyTooLarge;
  }
  return resultCode;
}

std::int32_t ProcedureDispatcher::DispatchFrame(ConnectionId connection,
                                                const std::vector<unsigned char>& body,
                                                ReplyWriter& results,
                                                std::vector<unsigned char>& frame) const {
  const std::int32_t resultCode = Answer(connection, body, results);
  frame.clear();
  if (resultCode == kResultNotYet) return resultCode;
  AppendBigEndian32(frame, static_cast<std::uint32_t>(4 + results.Size()));
  AppendBigEndian32(frame, static_cast<std::uint32_t>(resultCode));
  frame.insert(frame.end(), results.Bytes().begin(), results.Bytes().end());
  return resultCode;
}

std::vector<unsigned char> ProcedureDispatcher::Dispatch(
    ConnectionId connection, const std::vector<unsigned char>& body) const {
  ReplyWriter results;
  std::vector<unsigned char> frame;
  DispatchFrame(connection, body, results, frame);
  return std::vector<unsigned char>(frame.begin() + 4, frame.end());
}

std::vector<unsigned char> ResultOnlyReply(std::int32_t resultCode) {
  ReplyWriter reply;
  reply.PutInt32(resultCode);
  return reply.Take();
}

}  // namespace daemons
