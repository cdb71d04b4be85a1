/*
 * One pass copies the text; each "&" gives way to the character after it.
 */
#include "settings_editor/core/template_text.h"

std::string ShownText(std::string_view templateText) {
  std::string shown;
  shown.reserve(templateText.size());
  for (std::size_t i = 0; i < templateText.size(); ++i) {
    // "R&&D &x&" gives "R&D x".
    if (templateText[i] == '&' && i + 1 < templateText.size())
      ++i;
    else if (templateText[i] == '&')
      continue;
    shown += templateText[i];
  }
  return shown;
}
