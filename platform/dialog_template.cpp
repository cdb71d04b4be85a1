/*
 * Finds a template's control by its id and turns captions into the text shown.
 */
#include "platform/dialog_template.h"

namespace platform {

const DialogControl* DialogTemplate::Find(int controlId) const {
  for (const DialogControl& control : controls) {
    if (control.id == controlId) return &control;
  }
  return nullptr;
}

std::string ShownText(std::string_view caption) {
  std::string shown;
  shown.reserve(caption.size());
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // The character after an "&" is kept as it is: "&File" gives "File", "&&" gives "&".
    if (caption[i] == '&' && i + 1 < caption.size())
      ++i;
    else if (caption[i] == '&')
      continue;
    shown += caption[i];
  }
  return shown;
}

bool IsOperable(ControlKind kind) {
  return kind != ControlKind::StaticText && kind != ControlKind::GroupBox;
}

}  // namespace platform
