/*
 * Checks ReadRegularFile against real files in a temporary directory: a regular file must come
 * back byte for byte, and anything else must be refused with an exact reason text.
 */
#include "daemons/server/input_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/temp_directory.h"
#include "testing/text_files.h"

namespace daemons {
namespace {

using kt_testing::TempDirectory;

TEST(InputFileTest, ReadsARegularFileWhole) {
  TempDirectory dir;
  // The CR LF and the 200000 filler bytes, 200024 bytes in all, catch a read that translates line
  // ends or stops after one buffer.
  const std::string content = "[SNMP]\r\nPollInterval=60\n" + std::string(200000, 'x');
  ASSERT_TRUE(kt_testing::WriteTextFile(dir.File("seed.ini"), content));
  // Starts non-empty so that a read which appended instead of replacing would fail the comparison;
  // the empty file below repeats this with the large text still in place.
  std::string text = "left over";
  std::string reason;
  ASSERT_TRUE(ReadRegularFile(dir.File("seed.ini"), text, reason)) << reason;
  EXPECT_EQ(text, content);
  ASSERT_TRUE(kt_testing::WriteTextFile(dir.File("empty"), ""));
  EXPECT_TRUE(ReadRegularFile(dir.File("empty"), text, reason));
  EXPECT_EQ(text, "");
}

TEST(InputFileTest, WhatIsNotAReadableRegularFileIsRefusedWithItsReason) {
  TempDirectory dir;
  std::filesystem::create_directory(dir.File("directory"));
  // A FIFO without a writer must be refused, not waited on.
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  struct Case {
    std::string path;
    const char* reason;
  } cases[] = {
      {dir.File("directory"), "is a directory"},
      {dir.File("fifo"), "is not a regular file"},
      {"/dev/null", "is not a regular file"},
      {dir.File("missing"), "No such file or directory"},
      {dir.File("missing/below"), "No such file or directory"},
  };
  for (const Case& c : cases) {
    std::string text;
    std::string reason;
    // Each case gets fresh strings, so no reason carries over from the one before.
    EXPECT_FALSE(ReadRegularFile(c.path, text, reason)) << c.path;
    EXPECT_EQ(reason, c.reason) << c.path;
  }
}

}  // namespace
}  // namespace daemons
