#pragma once
// Operations on files by name that the daemons and tools need beside reading and writing: making
// a file for the owner alone, removing one, making a directory with its parents. Paths are used as
// they stand; failures come back as false with errno set, never thrown.

#include <string>

namespace platform {

// Creates the file empty with mode 0600 when it is missing; an existing file keeps its contents
// and mode. A symbolic link at the path is never followed. False when it cannot be created.
bool CreateOwnerOnlyFile(const std::string& path);

// Removes the file (not a directory); false when there is none or it cannot be removed.
bool RemoveFile(const std::string& path);

// Makes the directory and any missing parents (mode 0777 less the umask); true when it exists
// afterwards.
bool MakeDirectories(const std::string& path);

}  // namespace platform
