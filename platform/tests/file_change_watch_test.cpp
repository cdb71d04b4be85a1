/*
 * Drives a directory watch with real file changes in a temporary directory, and checks how a
 * followed file is opened and read at an offset. The watch tests call Rewatch before making the
 * changes they expect to hear of, then poll the descriptor and take the news.
 */
#include "platform/file_change_watch.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/followed_file.h"
#include "testing/temp_directory.h"

namespace {

// Waits (up to 5 s) for the watch's descriptor to become readable, then takes its news.
bool NewsArrives(platform::FileChangeWatch& watch) {
  pollfd ready{watch.Descriptor(), POLLIN, 0};
  // A timeout (0) or an error (-1) counts as no news, and TakeNews is then not called.
  if (::poll(&ready, 1, 5000) != 1) return false;
  return watch.TakeNews();
}

TEST(FileChangeWatchTest, TellsOfWritesCreationReplacementAndRemovalOfItsFileOnly) {
  kt_testing::TempDirectory directory;
  const std::string path = directory.Path() + "/Kestrix.TUE";
  platform::FileChangeWatch watch(directory.Path(), "Kestrix.TUE");
  ASSERT_GE(watch.Descriptor(), 0);
  ASSERT_TRUE(watch.Rewatch());

  std::ofstream(directory.Path() + "/other") << "x";
  // Passes either when the descriptor stays silent for the whole wait or when it wakes and
  // TakeNews answers false.
  EXPECT_FALSE(NewsArrives(watch)) << "another file's news";

  std::ofstream(path) << "created";
  EXPECT_TRUE(NewsArrives(watch));
  std::ofstream(path, std::ios::app) << "appended";
  EXPECT_TRUE(NewsArrives(watch));
  std::ofstream(directory.Path() + "/next") << "new week";
  // The result is ignored: this only takes what writing "next" may have signalled, so that the
  // rename is judged by its own news.
  NewsArrives(watch);
  std::filesystem::rename(directory.Path() + "/next", path);
  EXPECT_TRUE(NewsArrives(watch));
  std::filesystem::remove(path);
  EXPECT_TRUE(NewsArrives(watch));
}

TEST(FileChangeWatchTest, ADirectoryThatAppearsLaterIsWatchedOnceItIsThere) {
  kt_testing::TempDirectory directory;
  const std::string logs = directory.Path() + "/kestrix";
  platform::FileChangeWatch watch(logs, "Kestrix.WED");
  EXPECT_FALSE(watch.Rewatch());
  std::filesystem::create_directory(logs);
  EXPECT_TRUE(watch.Rewatch());
  std::ofstream(logs + "/Kestrix.WED") << "x";
  EXPECT_TRUE(NewsArrives(watch));
}

TEST(FollowedFileTest, OpensRegularFilesOnlyAndReadsWhatTheyHold) {
  kt_testing::TempDirectory directory;
  const std::string path = directory.Path() + "/day";
  std::string reason;
  EXPECT_FALSE(platform::FollowedFile::Open(path, &reason));
  EXPECT_EQ(reason, "not found");
  EXPECT_FALSE(platform::FollowedFile::Open(directory.Path(), &reason));
  EXPECT_EQ(reason, "a directory, not a regular file");
  // A character device that can be opened and read without end, so the refusal must come from its
  // type.
  EXPECT_FALSE(platform::FollowedFile::Open("/dev/zero", &reason));
  EXPECT_EQ(reason, "not a regular file");

  std::ofstream(path) << "0123456789";
  std::filesystem::create_symlink(path, path + ".link");
  const auto file = platform::FollowedFile::Open(path + ".link");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->Size(), 10u);
  char bytes[8] = {};
  // Eight bytes are asked for at offset 6 of 10, so only the last four come back.
  EXPECT_EQ(file->ReadAt(bytes, 6, sizeof bytes), 4u);
  EXPECT_EQ(std::string(bytes, 4), "6789");
  const auto again = platform::FollowedFile::Open(path);
  EXPECT_EQ(again->Identity(), file->Identity());
}

}  // namespace
