#pragma once
// Replacing a file's whole contents so that a reader, or a crash at any moment, finds either the
// old contents or the new ones: a temporary file in the same directory, written and synced, then
// renamed over the file.

#include <sys/types.h>

#include <string>
#include <string_view>

namespace platform {

// False with the failing step and the system's reason in *error (when given); the file is then
// as it was.
bool ReplaceFileContents(const std::string& path, std::string_view contents, mode_t mode,
                         std::string* error);

}  // namespace platform
