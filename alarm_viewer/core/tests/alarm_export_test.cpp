/*
 * Checks exports against real files: which file a selection writes, what it holds and which size
 * is reported. The exports use relative names, so the fixture moves the whole process into a
 * temporary directory and back; tests sharing a process therefore cannot run at the same time.
 */
#include "alarm_viewer/core/alarm_export.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "alarm_viewer/core/testing/recording_display.h"

namespace {

class AlarmExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_oldDirectory = std::filesystem::current_path();
    std::filesystem::current_path(Slashed(m_dir));
    m_store.Add(AlarmLine("10:00:01", "A", "Port 1 down"), "");
    m_store.Add(AlarmLine("10:00:02", "A", "DLCI 16 inactive"), "");
    m_store.Add(AlarmLine("10:00:03", "A", "Link up"), "");
  }
  // Runs before the members are destroyed, so the process has left the directory by the time m_dir
  // goes.
  void TearDown() override { std::filesystem::current_path(m_oldDirectory); }

  kt_testing::TempDirectory m_dir;
  std::filesystem::path m_oldDirectory;
  AlarmCategoryStore m_store;
};

TEST_F(AlarmExportTest, TwoExportsAppendBothRunsWithCrLf) {
  // The flags stand in the order Port, PU, DLCI.
  const LevelFlags dlci{false, false, true};
  const std::string run = AlarmLine("10:00:02", "A", "DLCI 16 inactive") + "\r\n";
  EXPECT_EQ(ExportSelection(m_store, dlci), run.size());
  // The result is the file's size after the export, not the bytes this run added.
  EXPECT_EQ(ExportSelection(m_store, dlci), 2 * run.size());
  EXPECT_EQ(ReadFile(Slashed(m_dir) + "DLCIFile.txt"), run + run);
}

TEST_F(AlarmExportTest, EachSelectionWritesItsOwnFile) {
  ExportSelection(m_store, LevelFlags{});
  ExportSelection(m_store, LevelFlags{true, false, true});
  EXPECT_EQ(ReadFile(Slashed(m_dir) + "LogAllFile.txt"),
            AlarmLine("10:00:01", "A", "Port 1 down") + "\r\n" +
                AlarmLine("10:00:02", "A", "DLCI 16 inactive") + "\r\n" +
                AlarmLine("10:00:03", "A", "Link up") + "\r\n");
  EXPECT_EQ(ReadFile(Slashed(m_dir) + "DLCIPortFile.txt"),
            AlarmLine("10:00:01", "A", "Port 1 down") + "\r\n" +
                AlarmLine("10:00:02", "A", "DLCI 16 inactive") + "\r\n");
}

TEST_F(AlarmExportTest, EmptyCategoryKeepsEarlierContentAndCountsIt) {
  WriteFile(Slashed(m_dir) + "PUFile.txt", "earlier\r\n");
  // No stored line is a PU alarm, so the 9 bytes are "earlier" and its CR LF.
  EXPECT_EQ(ExportSelection(m_store, LevelFlags{false, true, false}), 9u);
}

TEST_F(AlarmExportTest, UnopenableFileIsReportedNotCounted) {
  // A directory under the export's name makes opening it for writing fail.
  std::filesystem::create_directory(Slashed(m_dir) + "PortFile.txt");
  EXPECT_FALSE(ExportSelection(m_store, LevelFlags{true, false, false}).has_value());
  // On Linux this device opens but refuses every write as if the disk were full, which tests the
  // failure after opening.
  if (access("/dev/full", W_OK) == 0) {
    EXPECT_FALSE(AppendCategoryLines(m_store, AlarmCategory::All, "/dev/full").has_value());
  }
}

}  // namespace
