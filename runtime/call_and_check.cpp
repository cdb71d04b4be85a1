/*
 * Runs one call and folds the transport result and the reply's result code into one number.
 */
#include <cstdint>

#include "runtime/call_and_check.h"
#include "runtime/diag_log.h"

int CallAndCheck(RpcConnection& connection, MessageWriter& request, MessageReader& reply,
                 int& lastResult, void (*notifyError)(int code)) {
  lastResult = connection.Transact(request, reply);
  if (lastResult < 0) return lastResult;
  std::uint32_t code = 0;
  // A reply too short for a result code counts as success.
  if (reply.GetUInt32(code) && code != 0) {
    // Read unsigned, so 0xFFFFFFFF becomes -1: a negative lastResult can also come from the reply.
    const auto signedCode = static_cast<std::int32_t>(code);
    LogMessage(1, "Fail to do RPC, result code =%ld", static_cast<long>(signedCode));
    if (notifyError != nullptr) notifyError(2);
    lastResult = signedCode;
  }
  return lastResult;
}
