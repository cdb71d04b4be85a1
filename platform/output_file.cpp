#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

constexpr std::size_t kBufferBytes = std::size_t{64} << 10;

}  // namespace

OutputFile::~OutputFile() {
  if (m_descriptor >= 0) ::close(m_descriptor);
}

bool OutputFile::Open(const std::string& path, Mode mode) {
  if (m_descriptor >= 0) Close();
  const int flags =
      O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | (mode == Mode::kAppend ? O_APPEND : O_TRUNC);
  m_descriptor = ::open(path.c_str(), flags, 0666);
  m_failed = false;
  m_buffer.clear();
  return m_descriptor >= 0;
}

bool OutputFile::Write(std::string_view bytes) {
  if (m_descriptor < 0 || m_failed) return false;
  if (m_buffer.size() + bytes.size() > kBufferBytes && !Flush()) return false;
  if (bytes.size() >= kBufferBytes) {
    m_buffer.assign(bytes);
    return Flush();
  }
  m_buffer.append(bytes);
  return true;
}

bool OutputFile::Flush() {
  std::size_t offset = 0;
  while (!m_failed && offset < m_buffer.size()) {
    const ssize_t written =
        ::write(m_descriptor, m_buffer.data() + offset, m_buffer.size() - offset);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0)
      m_failed = true;
    else
      offset += static_cast<std::size_t>(written);
  }
  m_buffer.clear();
  return !m_failed;
}

std::optional<std::uint64_t> OutputFile::Close() {
  if (m_descriptor < 0) return std::nullopt;
  Flush();
  // The length is asked only after everything is out, so it counts what the file really holds.
  struct stat status {};
  const bool known = !m_failed && ::fstat(m_descriptor, &status) == 0;
  const bool closed = ::close(m_descriptor) == 0;
  m_descriptor = -1;
  if (!known || !closed) return std::nullopt;
  return static_cast<std::uint64_t>(status.st_size);
}

}  // namespace platform
