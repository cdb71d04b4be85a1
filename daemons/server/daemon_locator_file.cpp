/*
 * Builds a locator file's path, writes a port into the file and reads the number back. Publish
 * records path and port once the write has succeeded, and Withdraw, which the destructor also
 * runs, compares the file with that record before removing it.
 */
#include "daemons/server/daemon_locator_file.h"

#include <cstdlib>

#include "platform/atomic_file.h"
#include "platform/environment.h"
#include "platform/file_operations.h"
#include "platform/regular_file.h"

namespace daemons {

std::string LocatorFilePath(const std::string& fileName) {
  std::string directory = platform::LocatorDirectory();
  // The empty test comes first because back() on an empty string is undefined.
  if (directory.empty() || directory.back() != '/') directory += '/';
  return directory + fileName;
}

bool WriteLocatorFile(const std::string& path, std::uint16_t port, std::string* error) {
  // Clients of other users on this machine may read the port too; there is nothing secret in it.
  return platform::ReplaceFileContents(path, std::to_string(port) + "\n", 0644, error);
}

std::optional<unsigned long> FirstNumberOf(const std::string& path) {
  std::string text;
  if (!platform::ReadRegularFile(path, kLocatorFileSizeLimit, text).Opened()) return std::nullopt;
  const char* start = text.c_str();
  char* end = nullptr;
  const unsigned long number = std::strtoul(start, &end, 10);
  // No digits were converted; this tells such a file from one that holds 0.
  if (end == start) return std::nullopt;
  return number;
}

PublishedLocatorFile::~PublishedLocatorFile() {
  Withdraw();
}

bool PublishedLocatorFile::Publish(const std::string& path, std::uint16_t port,
                                   std::string* error) {
  if (!WriteLocatorFile(path, port, error)) return false;
  m_path = path;
  m_port = port;
  return true;
}

void PublishedLocatorFile::Withdraw() {
  if (m_path.empty()) return;
  // A nullopt equals no port, so an unreadable file is left alone.
  if (FirstNumberOf(m_path) == m_port) platform::RemoveFile(m_path);
  // An empty path makes a second call do nothing.
  m_path.clear();
}

}  // namespace daemons
