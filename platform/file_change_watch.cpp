#include "platform/file_change_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

constexpr std::uint32_t kFileEvents =
    IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr std::uint32_t kDirectoryGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED;

}  // namespace

FileChangeWatch::FileChangeWatch(std::string directory, std::string name)
    : m_directory(std::move(directory)), m_name(std::move(name)) {
  m_descriptor = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  Rewatch();
}

FileChangeWatch::~FileChangeWatch() {
  if (m_descriptor >= 0) ::close(m_descriptor);
}

bool FileChangeWatch::Rewatch() {
  if (m_descriptor < 0) return false;
  if (m_watch >= 0) return true;
  m_watch = ::inotify_add_watch(m_descriptor, m_directory.c_str(),
                                kFileEvents | kDirectoryGone | IN_ONLYDIR);
  return m_watch >= 0;
}

bool FileChangeWatch::TakeNews() {
  if (m_descriptor < 0) return false;
  bool news = false;
  alignas(struct inotify_event) char buffer[16 * 1024];
  for (;;) {
    const ssize_t got = ::read(m_descriptor, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
      if (event->mask & (kDirectoryGone | IN_Q_OVERFLOW)) {
        if (event->mask & kDirectoryGone) m_watch = -1;
        news = true;
      } else if (event->len > 0 && m_name == event->name) {
        news = true;
      }
      at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
    }
  }
  return news;
}

}  // namespace platform
