#pragma once
// The clients open a daemon locator file only when it may be trusted
// (platform/locator_directory.h): a refused file or directory is a file that cannot be opened, the
// client's ordinary "cannot reach the daemon" outcome, with a level-1 log line naming the reason.
// The caller closes the stream.

#include <cstdio>

// The file opened for reading as text, or null.
std::FILE* OpenLocatorFileForReading(const char* path);
