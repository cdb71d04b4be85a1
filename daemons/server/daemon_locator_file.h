#pragma once
// The daemon locator file tells clients the port a daemon listens on: its TCP port as a decimal
// number and a line break, in the locator directory ($TEMP as it stands, "/" added when missing;
// else $XDG_RUNTIME_DIR/, else /tmp/quillon-<uid>/; see locator_claim.h for the checks made before
// a daemon publishes). It is replaced atomically (a temporary file in the same directory,
// then rename), so a client never reads half a number.
//
// PublishedLocatorFile writes the file and removes it again when it goes, which a daemon does on
// an orderly stop (SIGTERM, SIGINT), unless another daemon has replaced it meanwhile. After a crash
// the stale file stays until the next start replaces it.

#include <cstdint>
#include <optional>
#include <string>

namespace daemons {

std::string LocatorFilePath(const std::string& fileName);

bool WriteLocatorFile(const std::string& path, std::uint16_t port, std::string* error);

// A locator file holds a few bytes; anything much longer is not one.
constexpr std::uint64_t kLocatorFileSizeLimit = 4096;
// The number a locator file starts with (blanks before it skipped); nullopt when the file is
// missing, not a regular file, too long, or starts with no number.
std::optional<unsigned long> FirstNumberOf(const std::string& path);

class PublishedLocatorFile {
 public:
  PublishedLocatorFile() = default;
  ~PublishedLocatorFile();
  PublishedLocatorFile(const PublishedLocatorFile&) = delete;
  PublishedLocatorFile& operator=(const PublishedLocatorFile&) = delete;

  bool Publish(const std::string& path, std::uint16_t port, std::string* error);
  // Removes the file now when it still names this daemon's port; nothing happens when none was
  // published.
  void Withdraw();
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
  std::uint16_t m_port = 0;
};

}  // namespace daemons
