#pragma once
// Opening the files the programs read (alarm logs, profile files, a daemon's seed or programs
// file) so that nothing but a regular file is ever read: the open never blocks (a FIFO without a
// writer would hold the caller for good), and a FIFO, device, socket or directory is refused
// before a byte is read (an endless device such as /dev/zero would be read until memory runs out).
// A symbolic link to a regular file is followed. A file larger than the caller's limit is refused
// the same way.
//
// RegularFileSource is the seam: SystemFiles() opens real files; tests may give their own. An open
// RegularFile owns its descriptor, closes it when destroyed, and may be read by several threads at
// once.

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace platform {

// Why a file was not read.
enum class FileRefusal {
  kNone,        // opened
  kMissing,     // no such file (or a directory on its path is missing)
  kNotRegular,  // a FIFO, device, socket or directory
  kTooLarge,    // over the caller's size limit
  kUnreadable,  // any other failure to open or read (permissions, an I/O error)
};

// The outcome of an open or a whole read: the refusal and, unless kNone, the reason in words with
// the path ("/home/op/drelman.ini: not a regular file (a FIFO)").
struct FileOpenOutcome {
  FileRefusal refusal = FileRefusal::kNone;
  std::string reason;
  // The system's error number when an open failed with one (errno), else 0.
  int systemError = 0;
  bool Opened() const { return refusal == FileRefusal::kNone; }
};

constexpr std::uint64_t kNoFileSizeLimit = std::numeric_limits<std::uint64_t>::max();
// Files that have no reason to be large.
constexpr std::uint64_t kProfileFileSizeLimit = std::uint64_t{1} << 20;
constexpr std::uint64_t kDaemonInputFileSizeLimit = std::uint64_t{16} << 20;

class RegularFile {
 public:
  virtual ~RegularFile() = default;
  // The size when the file was opened; the file may grow or shrink afterwards.
  virtual std::uint64_t Size() const = 0;
  // Up to length bytes from offset into `into`; fewer only at the file's end or on a read error,
  // after which Failed() holds. Safe to call from several threads at once.
  virtual std::size_t ReadAt(char* into, std::uint64_t offset, std::size_t length) = 0;
  virtual bool Failed() const = 0;
};

class RegularFileSource {
 public:
  virtual ~RegularFileSource() = default;
  // The open file, or nullptr with the refusal in `outcome`.
  virtual std::unique_ptr<RegularFile> Open(const std::string& path, std::uint64_t sizeLimit,
                                            FileOpenOutcome& outcome) = 0;
};

// The real file system.
RegularFileSource& SystemFiles();

// The opening that SystemFiles() does, for platform code that keeps the descriptor itself (a
// followed file): the descriptor, opened close-on-exec and blocking for reads, or -1 with the
// refusal in `outcome`; `status` is the file's (also for one refused as not regular).
int OpenRegularFileDescriptor(const std::string& path, std::uint64_t sizeLimit,
                              FileOpenOutcome& outcome, struct stat& status);

// Reads a whole regular file of at most sizeLimit bytes into `text` (emptied first). A file that
// grows past the limit while it is read is refused as too large.
FileOpenOutcome ReadRegularFile(const std::string& path, std::uint64_t sizeLimit, std::string& text,
                                RegularFileSource& files = SystemFiles());

}  // namespace platform
