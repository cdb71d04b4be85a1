#pragma once
// FileChangeWatch: tells when a file in a directory may have changed (written, truncated,
// created, replaced by a rename, removed), through inotify on the directory, so that a file that
// does not exist yet, or that is replaced by another, is seen as well as one that grows. Its
// descriptor becomes readable when there is news; a program polls it or hands it to its event
// loop, and then calls TakeNews. Nothing is polled on a timer.

#include <string>

namespace platform {

class FileChangeWatch {
 public:
  // Watches `name` in `directory`. A directory that does not exist yet is watched once
  // Rewatch finds it.
  FileChangeWatch(std::string directory, std::string name);
  ~FileChangeWatch();
  FileChangeWatch(const FileChangeWatch&) = delete;
  FileChangeWatch& operator=(const FileChangeWatch&) = delete;

  // -1 when inotify is not to be had.
  int Descriptor() const { return m_descriptor; }
  // Whether the directory is watched; tries again when it is not.
  bool Rewatch();
  // Reads every waiting event; true when one concerned the file (or the directory itself, which
  // was removed or moved: it must be watched again).
  bool TakeNews();

 private:
  std::string m_directory;
  std::string m_name;
  int m_descriptor = -1;
  int m_watch = -1;
};

}  // namespace platform
