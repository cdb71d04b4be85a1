#pragma once
// FollowWatch: the followed day file's watch in the window's event loop: the platform's
// FileChangeWatch, whose descriptor a QSocketNotifier hands to the loop, so that the news of the
// file arrives as an event (nothing polls). A path that changes (another day) gets a new watch.

#include <QObject>
#include <memory>
#include <string>

class QSocketNotifier;
class QTimer;
namespace platform {
class FileChangeWatch;
}

class FollowWatch : public QObject {
  Q_OBJECT

 public:
  explicit FollowWatch(QObject* parent);
  ~FollowWatch() override;

  // Watches the file at path; an empty path watches nothing.
  void Watch(const std::string& path);

 signals:
  // The file may have changed.
  void News();

 private:
  void OnReadable();

  std::unique_ptr<platform::FileChangeWatch> m_watch;
  QSocketNotifier* m_notifier = nullptr;
  QTimer* m_retry;
};
