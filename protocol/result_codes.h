#pragma once
// The result codes that every daemon answers with, whatever the procedure: the first field of
// each reply. A daemon adds codes of its own (protocol/nm_protocol.h, protocol/pm_protocol.h);
// a client treats any nonzero code as a failure of the call.

#include <cstdint>

constexpr std::int32_t kResultSuccess = 0;
// No procedure of that number.
constexpr std::int32_t kResultUnknownProcedure = -1;
// The request ended before its procedure number or one of its arguments; nothing else follows.
constexpr std::int32_t kResultShortRequest = -2;
// The results would not fit in one frame.
constexpr std::int32_t kResultReplyTooLarge = -3;
constexpr std::int32_t kResultInternalFailure = -4;
