#include "settings_editor/core/editor_command_line.h"

std::string EditorUsage() {
  return std::string("Usage: ") + kEditorProgramName +
         " [Qt options such as -platform NAME]\n"
         "The settings editor: the \"Customize\" property sheet of the daemons' settings, read "
         "from\n"
         "and written to ktnmd; Help on a page has ktpmd open the page's help document.\n\n" +
         platform::DescribeLongWords(kEditorLongWords);
}
