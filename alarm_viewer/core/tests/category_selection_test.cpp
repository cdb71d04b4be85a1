/*
 * Checks the table that turns the three level flags into a category, a caption and an export file
 * name, and the two-line caption built from the flags and the unit filter. The cases cover all
 * eight flag combinations.
 */
#include "alarm_viewer/core/category_selection.h"

#include <gtest/gtest.h>

namespace {

struct SelectionCase {
  bool port, pu, dlci;
  AlarmCategory category;
  const char* caption;
  const char* exportFile;
};

// Captions name the levels in the order Port, PU, DLCI, but export names put DLCI first: port with
// DLCI gives "Port/DLCI" and "DLCIPortFile.txt".
const SelectionCase kSelectionCases[] = {
    {false, false, false, AlarmCategory::All, "Show All Alarms", "LogAllFile.txt"},
    {true, false, false, AlarmCategory::Port, "Port Alarms Only", "PortFile.txt"},
    {false, true, false, AlarmCategory::PU, "PU Alarms Only", "PUFile.txt"},
    {false, false, true, AlarmCategory::DLCI, "DLCI Alarms Only", "DLCIFile.txt"},
    {true, true, false, AlarmCategory::PortPU, "Port/PU Alarms Only", "PortPUFile.txt"},
    {true, false, true, AlarmCategory::PortDLCI, "Port/DLCI Alarms Only", "DLCIPortFile.txt"},
    {false, true, true, AlarmCategory::PUDLCI, "PU/DLCI Alarms Only", "DLCIPUFile.txt"},
    {true, true, true, AlarmCategory::PortPUDLCI, "Port/PU/DLCI Alarms Only", "DLCIPortPUFile.txt"},
};

TEST(CategorySelectionTest, EightRows) {
  for (const SelectionCase& c : kSelectionCases) {
    const CategorySelection& row = SelectCategory(LevelFlags{c.port, c.pu, c.dlci});
    // A failure prints the flags as three digits, such as 101 for port and DLCI.
    EXPECT_EQ(row.category, c.category) << c.port << c.pu << c.dlci;
    EXPECT_EQ(row.levelCaption, c.caption) << c.port << c.pu << c.dlci;
    EXPECT_EQ(row.exportFile, c.exportFile) << c.port << c.pu << c.dlci;
  }
}

TEST(CategorySelectionTest, FilterCaptionHasLevelAndUnitLines) {
  EXPECT_EQ(FilterCaption(LevelFlags{}, ""), "Show All Alarms\r\nShow All Units");
  // The unit appears as it was entered, without a change of case.
  EXPECT_EQ(FilterCaption(LevelFlags{true, false, false}, "NODE1"),
            "Port Alarms Only\r\nShow NODE1 Only");
  EXPECT_EQ(FilterCaption(LevelFlags{true, true, true}, "ab12"),
            "Port/PU/DLCI Alarms Only\r\nShow ab12 Only");
}

}  // namespace
