/*
 * Turns the three level flags into one table row, from which the category, the caption and the
 * export name all come, so they cannot disagree.
 */
#include "alarm_viewer/core/category_selection.h"

#include <array>

namespace {

// Indexed by port + 2 * pu + 4 * dlci.
constexpr std::array<CategorySelection, 8> kSelections = {{
    {AlarmCategory::All, "Show All Alarms", "LogAllFile.txt"},
    {AlarmCategory::Port, "Port Alarms Only", "PortFile.txt"},
    {AlarmCategory::PU, "PU Alarms Only", "PUFile.txt"},
    {AlarmCategory::PortPU, "Port/PU Alarms Only", "PortPUFile.txt"},
    {AlarmCategory::DLCI, "DLCI Alarms Only", "DLCIFile.txt"},
    {AlarmCategory::PortDLCI, "Port/DLCI Alarms Only", "DLCIPortFile.txt"},
    {AlarmCategory::PUDLCI, "PU/DLCI Alarms Only", "DLCIPUFile.txt"},
    {AlarmCategory::PortPUDLCI, "Port/PU/DLCI Alarms Only", "DLCIPortPUFile.txt"},
}};

}  // namespace

const CategorySelection& SelectCategory(const LevelFlags& flags) {
  // The flags form a row number from 0 to 7, which is not the AlarmCategory order: Port with DLCI
  // gives 1 + 4 = 5, the PortDLCI row, and Port with PU gives 3.
  const int row = (flags.port ? 1 : 0) + (flags.pu ? 2 : 0) + (flags.dlci ? 4 : 0);
  return kSelections[static_cast<std::size_t>(row)];
}

std::string FilterCaption(const LevelFlags& flags, std::string_view unitFilter) {
  std::string caption(SelectCategory(flags).levelCaption);
  caption += "\r\n";
  if (unitFilter.empty()) {
    caption += "Show All Units";
  } else {
    caption += "Show ";
    caption += unitFilter;
    caption += " Only";
  }
  return caption;
}
