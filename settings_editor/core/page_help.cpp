/*
 * Asks where a help document is and starts the help viewer with the answer.
 */
#include "settings_editor/core/page_help.h"

#include <array>

#include "runtime/nm_client.h"
#include "runtime/pm_client.h"

std::string QueryHelpLocation(const char* document) {
  std::array<char, kHelpLocationCapacity> location = {};
  NmQueryPath(kHelpLocationSelector, document, location.data(), kHelpLocationCapacity);
  // Ends the string even if the answer fills all 4096 bytes.
  location.back() = '\0';
  return location.data();
}

void OpenPageHelp(const char* document) {
  const std::string location = QueryHelpLocation(document);
  PmStartProgram(kHelpViewerProgram, "", -1, -1, location.c_str());
}
