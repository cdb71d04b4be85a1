/*
 * Ties the table kViewerLongWords to the platform helpers that take long words out of the
 * arguments and describe them in the usage text, so a new entry reaches both.
 */
#include "alarm_viewer/core/viewer_command_line.h"

platform::ProgramWords TakeViewerWords(const std::vector<std::string>& arguments) {
  return platform::TakeLongWords(arguments, kViewerLongWords);
}

std::string ViewerUsage() {
  // The explicit std::string makes the rest a string concatenation; two plain character pointers
  // could not be added.
  return std::string("Usage: ") + kViewerProgramName +
         " [--follow] [-O<unit>] [Qt options such as -platform NAME]\n"
         "The alarm log viewer: one weekday's alarm log at a time, a page at a time, filtered by\n"
         "alarm level and by unit; the log's folder comes from ktnmd, events from ktpmd.\n\n"
         "  -O<unit>   show only this unit's alarms at the start: when the arguments hold a "
         "\"-\",\n"
         "             the text after their first capital O is the unit filter\n" +
         platform::DescribeLongWords(kViewerLongWords, std::string_view("-O<unit>").size());
}
