#pragma once
// CallAndCheck, the result-code rule that both daemons' clients apply to every call: Transact; the
// result becomes lastResult; when it is not negative, the first reply field is read as the result
// code; a nonzero code is logged at level 1 ("Fail to do RPC, result code =%ld"), reported through
// notifyError(2) when given, and becomes lastResult. A reply too short for a result code counts
// as success. Returns lastResult. Transport failures (negative results) are neither logged here
// nor reported: the connection logged the failed socket step itself.

#include "protocol/wire.h"
#include "runtime/rpc_connection.h"

int CallAndCheck(RpcConnection& connection, MessageWriter& request, MessageReader& reply,
                 int& lastResult, void (*notifyError)(int code));
