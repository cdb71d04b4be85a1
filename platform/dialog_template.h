#pragma once
// A dialog template as plain data: the window's identifier and size and one row per control in
// template order (which is also the tab order), each with its identifier, kind, caption, rectangle
// in dialog units and style. Every window of the GUI programs is described by one such table; the
// Qt half of the platform builds the widgets from it, and tests read the same table to check where
// the widgets stand.
//
// A caption is written as the template writes it: "&" marks a mnemonic and "&&" is one shown
// ampersand. A row whose rectangle is empty is placed by the control it belongs to (a spin control
// at the right edge of the edit field before it).

#include <span>
#include <string>
#include <string_view>

namespace platform {

enum class ControlKind {
  StaticText,
  GroupBox,
  Edit,
  // An up-down control attached to the edit field of the row before it.
  Spin,
  CheckBox,
  RadioButton,
  PushButton,
  // A drop-down list; the template's height includes the dropped-down part.
  ComboBox,
  // A list that is always open under its edit field.
  SimpleComboBox,
  // A list of rows in columns.
  ListView,
  VerticalScrollBar,
};

// Style bits of a row; each applies to the kinds named.
namespace style {
inline constexpr unsigned kNone = 0;
// StaticText: centred on its line.
inline constexpr unsigned kCentred = 1u << 0;
// StaticText: a plain box around the text; a display, not a caption.
inline constexpr unsigned kBorder = 1u << 1;
// Edit: digits only.
inline constexpr unsigned kDigits = 1u << 2;
// Edit: each typed character shows as a placeholder.
inline constexpr unsigned kPassword = 1u << 3;
// Spin: Up and Down in the edit field step it.
inline constexpr unsigned kArrowKeys = 1u << 4;
// PushButton: the default button.
inline constexpr unsigned kDefault = 1u << 5;
// RadioButton: a click checks it (else the window decides which button is checked).
inline constexpr unsigned kAuto = 1u << 6;
}  // namespace style

// No identifier: the control gets no name.
inline constexpr int kNoControlId = 0;
// The identifier the original platform gives a static control that is never addressed (-1 stored
// in 16 bits: "65535").
inline constexpr int kStaticId = -1;
// The identifiers the original platform gives a dialog's OK and Cancel buttons.
inline constexpr int kOkId = 1;
inline constexpr int kCancelId = 2;

struct DialogRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  constexpr bool Empty() const { return width <= 0 || height <= 0; }
  constexpr int Right() const { return x + width; }
  constexpr int Bottom() const { return y + height; }
};

struct DialogControl {
  int id = kNoControlId;
  ControlKind kind = ControlKind::StaticText;
  const char* caption = nullptr;
  DialogRect rect;
  unsigned style = style::kNone;

  constexpr bool Has(unsigned bits) const { return (style & bits) == bits; }
};

struct DialogTemplate {
  int id = 0;
  // The window's size in dialog units.
  int width = 0;
  int height = 0;
  std::span<const DialogControl> controls;

  // The row with this identifier, or null.
  const DialogControl* Find(int controlId) const;
};

// What a caption shows without its mnemonic: "&&" becomes "&", a single "&" disappears. It is
// also what a screen reader says for the caption.
std::string ShownText(std::string_view caption);

// Whether the operator can operate a control of this kind (a static text or a group box cannot).
bool IsOperable(ControlKind kind);

}  // namespace platform
