#pragma once
// Which caption of a dialog template belongs to which control, from the template's geometry as
// the original platform's accessibility reads it: a control with a caption of its own (a button,
// a check box with text) is named by it; else by the static text on its row beside it (the
// nearest one, on either side, whose middle lies within the control's height), else by the static
// text just above it that it overlaps horizontally. A control inside a group box with a title
// takes that title as its description, and as its name where it has no other caption. A static
// text in a box is a display, never a caption.

#include <string>
#include <vector>

#include "platform/dialog_template.h"

namespace platform {

// Rows are indices into the template's controls; -1 for none.
struct ControlCaptions {
  // The static text that labels the control (its buddy).
  int label = -1;
  // The innermost group box with a title around the control.
  int group = -1;
  // What a screen reader says: the caption without its mnemonic, and the group's title.
  std::string name;
  std::string description;
};

// One entry per row of the template; a static text's or group box's entry is empty. A spin row
// takes the place of the field before it.
std::vector<ControlCaptions> FindCaptions(const DialogTemplate& dialog);

}  // namespace platform
