#include "platform/loopback_peer.h"

#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/regular_file.h"

namespace platform {
namespace {

struct TcpEntry {
  unsigned long long inode = 0;
  uid_t uid = 0;
};

// "/proc/net/tcp" prints each address as the 32-bit value of its network-order bytes, in hex,
// and the port in host order.
std::optional<TcpEntry> FindTcpEntry(const sockaddr_in& local, const sockaddr_in& remote) {
  std::string table;
  if (!ReadRegularFile("/proc/net/tcp", std::uint64_t{256} << 20, table).Opened())
    return std::nullopt;
  std::size_t at = table.find('\n');
  while (at != std::string::npos && at + 1 < table.size()) {
    const std::size_t end = table.find('\n', at + 1);
    const std::string line = table.substr(at + 1, end == std::string::npos ? end : end - at - 1);
    at = end;
    unsigned localAddress = 0, localPort = 0, remoteAddress = 0, remotePort = 0, state = 0;
    unsigned long uid = 0;
    unsigned long long inode = 0;
    if (std::sscanf(line.c_str(), " %*d: %8X:%4X %8X:%4X %2X %*X:%*X %*X:%*X %*X %lu %*d %llu",
                    &localAddress, &localPort, &remoteAddress, &remotePort, &state, &uid,
                    &inode) != 7)
      continue;
    if (localAddress == local.sin_addr.s_addr && localPort == ntohs(local.sin_port) &&
        remoteAddress == remote.sin_addr.s_addr && remotePort == ntohs(remote.sin_port) &&
        inode != 0)
      return TcpEntry{inode, static_cast<uid_t>(uid)};
  }
  return std::nullopt;
}

bool HoldsSocket(const std::string& processDirectory, const std::string& link) {
  const std::string fdDirectory = processDirectory + "/fd";
  DIR* fds = ::opendir(fdDirectory.c_str());
  if (fds == nullptr) return false;
  bool holds = false;
  char target[64];
  while (const dirent* fd = ::readdir(fds)) {
    if (fd->d_name[0] == '.') continue;
    const ssize_t n =
        ::readlink((fdDirectory + "/" + fd->d_name).c_str(), target, sizeof target - 1);
    if (n <= 0) continue;
    if (link.compare(0, std::string::npos, target, static_cast<std::size_t>(n)) == 0) {
      holds = true;
      break;
    }
  }
  ::closedir(fds);
  return holds;
}

}  // namespace

std::optional<pid_t> LoopbackPeerProcess(int connectedSocket) {
  sockaddr_in ours{}, theirs{};
  socklen_t length = sizeof ours;
  if (::getsockname(connectedSocket, reinterpret_cast<sockaddr*>(&ours), &length) != 0 ||
      ours.sin_family != AF_INET)
    return std::nullopt;
  length = sizeof theirs;
  if (::getpeername(connectedSocket, reinterpret_cast<sockaddr*>(&theirs), &length) != 0)
    return std::nullopt;
  // The peer's entry has the ends the other way round.
  const std::optional<TcpEntry> entry = FindTcpEntry(theirs, ours);
  if (!entry) return std::nullopt;
  const std::string link = "socket:[" + std::to_string(entry->inode) + "]";
  DIR* processes = ::opendir("/proc");
  if (processes == nullptr) return std::nullopt;
  std::optional<pid_t> found;
  while (const dirent* process = ::readdir(processes)) {
    char* end = nullptr;
    const long pid = std::strtol(process->d_name, &end, 10);
    if (pid <= 0 || *end != '\0') continue;
    if (found && pid >= *found) continue;
    const std::string directory = std::string("/proc/") + process->d_name;
    struct stat owner {};
    if (::stat(directory.c_str(), &owner) != 0 || owner.st_uid != entry->uid) continue;
    if (HoldsSocket(directory, link)) found = static_cast<pid_t>(pid);
  }
  ::closedir(processes);
  return found;
}

}  // namespace platform
