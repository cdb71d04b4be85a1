#pragma once
// Whom the daemon locator files may be trusted from. A locator file names the port that a client
// will talk to (and, for ktpmd, the program it will start), so only the user's own may count: the
// locator directory must be a real directory (not a symbolic link) owned by the user with no access
// for anyone else, and a locator file a regular file (not a symbolic link) owned by the user that
// neither group nor others can write. Refusals come back as a reason for the caller's log line.

#include <cstdio>
#include <string>

namespace platform {

// The directory as it is; "dir/" and "dir" are the same directory.
bool CheckLocatorDirectory(const std::string& directory, std::string& reason);

// Makes `directory` with mode 0700 when it does not exist yet (its parent must), then checks it.
// The daemons do this for the user's default directory before they publish their files.
bool MakeLocatorDirectory(const std::string& directory, std::string& reason);

// Opens a locator file for reading after checking it and its directory: a descriptor, or -1 with
// the reason. A file that does not exist gives -1 and an empty reason: no daemon has published it.
int OpenLocatorFile(const std::string& path, std::string& reason);
// The same, as a text stream for reading that the caller closes; null with the reason.
std::FILE* OpenLocatorFileStream(const std::string& path, std::string& reason);

}  // namespace platform
