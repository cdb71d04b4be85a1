#pragma once
// The transport failure of a call (a close, a reset, a length of 0 or beyond the limit): the
// library falls back to its defaults, which ktctl must not print as if the daemon had answered.
// A negative last result prints "ktctl: request failed (result N)" on `err` and gives exit
// status 1; any other result gives 0.

#include <cstdio>

namespace ktctl {

int StatusOfLastResult(int lastResult, std::FILE* err);

}  // namespace ktctl
