/*
 * Reports a negative last result and maps it to an exit status; positive codes pass as 0.
 */
#include "tools/ktctl/request_failure.h"

#include "tools/ktctl/commands.h"

namespace ktctl {

int StatusOfLastResult(int lastResult, std::FILE* err) {
  if (lastResult >= 0) return 0;
  std::fprintf(err, "ktctl: request failed (result %d)\n", lastResult);
  return kErrorReportedExitStatus;
}

}  // namespace ktctl
