#include "runtime/locator_file.h"

#include <string>

#include "platform/locator_directory.h"
#include "runtime/diag_log.h"

std::FILE* OpenLocatorFileForReading(const char* path) {
  std::string reason;
  std::FILE* stream = platform::OpenLocatorFileStream(path, reason);
  if (stream == nullptr && !reason.empty())
    LogMessage(1, "Locator file %s refused: %s", path, reason.c_str());
  return stream;
}
