/*
 * Writes a daemon's port into its locator file and takes the file away again. WriteLocatorFile
 * fills a temporary file and renames it over the target; PublishedLocatorFile remembers path and
 * port of a successful write, so that Withdraw can tell its own file from one written by another
 * daemon.
 */
#include "daemons/server/daemon_locator_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/environment.h"

namespace daemons {

std::string LocatorFilePath(const std::string& fileName) {
  std::string directory = platform::LocatorDirectory();
  if (directory.empty() || directory.back() != '/') directory += '/';
  return directory + fileName;
}

bool WriteLocatorFile(const std::string& path, std::uint16_t port, std::string* error) {
  // Reads errno, so nothing that may change it can come between the failed call and this.
  const auto fail = [&](const std::string& step) {
    if (error) *error = step + " " + path + ": " + std::strerror(errno);
    return false;
  };
  // Next to the target, because rename cannot move a file to another file system.
  std::string pattern = path + ".XXXXXX";
  std::vector<char> temporaryPath(pattern.begin(), pattern.end());
  temporaryPath.push_back('\0');
  const int fd = mkostemp(temporaryPath.data(), O_CLOEXEC);
  if (fd < 0) return fail("cannot create a temporary file for");
  // Clients of other users on this machine may read the port too; there is nothing secret in it.
  fchmod(fd, 0644);
  const std::string text = std::to_string(port) + "\n";
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // Synced before the rename, so that a system crash does not leave the final name on a file
  // without its contents.
  const bool synced = written && fsync(fd) == 0;
  // close and unlink may overwrite errno, and the message should tell why the write failed.
  const int savedErrno = errno;
  close(fd);
  if (!synced) {
    unlink(temporaryPath.data());
    errno = savedErrno;
    return fail("cannot write");
  }
  if (rename(temporaryPath.data(), path.c_str()) != 0) {
    const int renameErrno = errno;
    unlink(temporaryPath.data());
    errno = renameErrno;
    return fail("cannot replace");
  }
  return true;
}

PublishedLocatorFile::~PublishedLocatorFile() {
  Withdraw();
}

bool PublishedLocatorFile::Publish(const std::string& path, std::uint16_t port,
                                   std::string* error) {
  if (!WriteLocatorFile(path, port, error)) return false;
  // Set after success, so a failed write leaves Withdraw with nothing new to remove.
  m_path = path;
  m_port = port;
  return true;
}

void PublishedLocatorFile::Withdraw() {
  if (m_path.empty()) return;
  if (std::FILE* file = std::fopen(m_path.c_str(), "re")) {
    unsigned long port = 0;
    const bool ours = std::fscanf(file, "%lu", &port) == 1 && port == m_port;
    std::fclose(file);
    if (ours) unlink(m_path.c_str());
  }
  // Makes a second call do nothing, such as the destructor's after an explicit Withdraw.
  m_path.clear();
}

}  // namespace daemons
