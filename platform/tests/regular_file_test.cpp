/*
 * Checks ReadRegularFile, which reads a whole file into a string, and SystemFiles().Open, which
 * gives a file to be read at offsets. Both take a size limit and report through a FileOpenOutcome,
 * whose refusal is for the code and whose reason, starting with the path, is for people. The tests
 * put real directories, FIFOs, sockets, devices and links in their way. A refused read must leave
 * the caller's string empty.
 */
#include "platform/regular_file.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "testing/temp_directory.h"

namespace platform {
namespace {

using kt_testing::TempDirectory;

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

TEST(RegularFileTest, ReadsARegularFileWholeAlsoThroughASymbolicLink) {
  TempDirectory dir;
  // Mixed line ends show that the bytes come back unchanged, and the long tail makes the file too
  // big for one small read.
  const std::string content = "[SNMP]\r\nPollInterval=60\n" + std::string(200000, 'x');
  WriteFile(dir.File("seed.ini"), content);
  std::filesystem::create_symlink(dir.File("seed.ini"), dir.File("link.ini"));
  for (const std::string& path : {dir.File("seed.ini"), dir.File("link.ini")}) {
    // The old text shows that the string is replaced, not appended to.
    std::string text = "left over";
    const FileOpenOutcome outcome = ReadRegularFile(path, kDaemonInputFileSizeLimit, text);
    EXPECT_TRUE(outcome.Opened()) << outcome.reason;
    EXPECT_EQ(outcome.reason, "");
    EXPECT_EQ(text, content) << path;
  }
  WriteFile(dir.File("empty"), "");
  std::string text = "left over";
  // The limit is inclusive: an empty file passes a limit of 0.
  EXPECT_TRUE(ReadRegularFile(dir.File("empty"), 0, text).Opened());
  EXPECT_EQ(text, "");
}

TEST(RegularFileTest, ReadsAtOffsetsAndGivesTheSizeWhenOpened) {
  TempDirectory dir;
  WriteFile(dir.File("day"), "0123456789");
  FileOpenOutcome outcome;
  const auto file = SystemFiles().Open(dir.File("day"), kNoFileSizeLimit, outcome);
  ASSERT_TRUE(file) << outcome.reason;
  EXPECT_EQ(file->Size(), 10u);
  char bytes[8] = {};
  // The arguments are buffer, offset and count: from offset 6 of 10 bytes only 4 remain, so asking
  // for 8 returns 4.
  EXPECT_EQ(file->ReadAt(bytes, 6, sizeof bytes), 4u);
  EXPECT_EQ(std::string(bytes, 4), "6789");
  // Reading beyond the end gives 0 bytes and does not count as a failure, as Failed confirms
  // below.
  EXPECT_EQ(file->ReadAt(bytes, 20, sizeof bytes), 0u);
  EXPECT_FALSE(file->Failed());
}

// Whatever is not a regular file is refused at once, without a byte read and without waiting: a
// FIFO with no writer would block an ordinary open for good, /dev/zero never ends.
TEST(RegularFileTest, WhatIsNotARegularFileIsRefusedWithItsReason) {
  TempDirectory dir;
  std::filesystem::create_directory(dir.File("directory"));
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir.File("zero-link"));
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = dir.File("socket");
  // The structure was zeroed and at most its size less one is copied, so the path stays
  // terminated.
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  // Binding creates the socket's entry in the file system; nothing needs to listen on it.
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // One byte more than the limit of 1024 used below.
  WriteFile(dir.File("big"), std::string(1025, 'x'));
  // A link is judged by its target but reported under its own path. A path that runs through a
  // regular file, "big/below", counts as missing just like an absent name.
  struct Case {
    std::string path;
    FileRefusal refusal;
    std::string reason;
  } cases[] = {
      {dir.File("directory"), FileRefusal::kNotRegular, "not a regular file (a directory)"},
      {dir.File("fifo"), FileRefusal::kNotRegular, "not a regular file (a FIFO)"},
      {"/dev/zero", FileRefusal::kNotRegular, "not a regular file (a character device)"},
      {dir.File("zero-link"), FileRefusal::kNotRegular, "not a regular file (a character device)"},
      {socketPath, FileRefusal::kNotRegular, "not a regular file (a socket)"},
      {dir.File("big"), FileRefusal::kTooLarge, "too large (1025 bytes, at most 1024)"},
      {dir.File("missing"), FileRefusal::kMissing, "missing"},
      {dir.File("big/below"), FileRefusal::kMissing, "missing"},
  };
  for (const Case& c : cases) {
    std::string text = "left over";
    const FileOpenOutcome outcome = ReadRegularFile(c.path, 1024, text);
    EXPECT_EQ(outcome.refusal, c.refusal) << c.path;
    EXPECT_EQ(outcome.reason, c.path + ": " + c.reason);
    EXPECT_EQ(text, "") << c.path;
  }
  ::close(listener);
}

TEST(RegularFileTest, AFileWithoutReadPermissionCannotBeRead) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TempDirectory dir;
  WriteFile(dir.File("secret"), "x");
  ::chmod(dir.File("secret").c_str(), 0);
  std::string text;
  // The file exists, so the outcome must be told apart from a missing one, and the reason carries
  // the system's own error text.
  const FileOpenOutcome outcome = ReadRegularFile(dir.File("secret"), 1024, text);
  EXPECT_EQ(outcome.refusal, FileRefusal::kUnreadable);
  EXPECT_EQ(outcome.reason, dir.File("secret") + ": cannot be read (Permission denied)");
}

}  // namespace
}  // namespace platform
