#include "alarm_viewer/gui/follow_watch.h"

#include <QSocketNotifier>
#include <QTimer>

#include "platform/file_change_watch.h"

namespace {

// How often a directory that does not exist yet is looked for: inotify cannot watch it before it
// is there.
constexpr int kMissingDirectoryRetryMilliseconds = 1000;

}  // namespace

FollowWatch::FollowWatch(QObject* parent) : QObject(parent), m_retry(new QTimer(this)) {
  m_retry->setInterval(kMissingDirectoryRetryMilliseconds);
  connect(m_retry, &QTimer::timeout, this, [this] {
    if (!m_watch || !m_watch->Rewatch()) return;
    m_retry->stop();
    emit News();
  });
}

FollowWatch::~FollowWatch() = default;

void FollowWatch::Watch(const std::string& path) {
  delete m_notifier;
  m_notifier = nullptr;
  m_watch.reset();
  m_retry->stop();
  if (path.empty()) return;
  const std::size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "."
                                : slash == 0               ? "/"
                                                           : path.substr(0, slash);
  m_watch = std::make_unique<platform::FileChangeWatch>(directory, path.substr(slash + 1));
  if (m_watch->Descriptor() < 0) return;
  m_notifier = new QSocketNotifier(m_watch->Descriptor(), QSocketNotifier::Read, this);
  connect(m_notifier, &QSocketNotifier::activated, this, &FollowWatch::OnReadable);
  if (!m_watch->Rewatch()) m_retry->start();
}

void FollowWatch::OnReadable() {
  if (!m_watch->TakeNews()) return;
  // A directory removed or moved away is looked for again until it is back.
  if (!m_watch->Rewatch()) m_retry->start();
  emit News();
}
