/*
 * Builds the path in a string first, so its length is known before the caller's buffer is written.
 */
#include <cstring>
#include <string>

#include "platform/environment.h"
#include "runtime/locator_path.h"

bool LocatorPath(const char* fileName, char* out, std::size_t capacity) {
  std::string path = platform::LocatorDirectory();
  if (path.empty() || path.back() != '/') path += '/';
  path += fileName == nullptr ? "" : fileName;
  // At capacity 100 the longest path that fits has 99 characters.
  if (path.size() + 1 > capacity) {
    if (capacity > 0) out[0] = '\0';
    return false;
  }
  std::memcpy(out, path.c_str(), path.size() + 1);
  return true;
}
