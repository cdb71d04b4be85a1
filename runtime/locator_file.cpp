/*
 * Turns the descriptor from the platform's checked open into a stdio stream.
 */
#include "runtime/locator_file.h"

#include <unistd.h>

#include <string>

#include "platform/locator_directory.h"
#include "runtime/diag_log.h"

std::FILE* OpenLocatorFileForReading(const char* path) {
  std::string reason;
  const int file = platform::OpenLocatorFile(path, reason);
  if (file < 0) {
    if (!reason.empty()) LogMessage(1, "Locator file %s refused: %s", path, reason.c_str());
    return nullptr;
  }
  std::FILE* stream = ::fdopen(file, "r");
  // fdopen takes over the descriptor only on success, so after a failure it is closed here.
  if (stream == nullptr) ::close(file);
  return stream;
}
