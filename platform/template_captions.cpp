/*
 * Matches captions to controls from rectangles alone. For each operable row it settles the place
 * first, then the surrounding group, then a caption of the control's own, and searches for a label
 * only when there is none. The searches scan the whole template and keep the best row so far, with
 * -1 for nothing found; they share no state and leave the template unchanged.
 */
#include "platform/template_captions.h"

#include <cstdlib>
#include <limits>

namespace platform {
namespace {

// How far below a static text, in dialog units, a control still counts as just under it.
constexpr int kAboveGap = 4;

// Empty texts are left out here so that a blank static nearer to the control cannot win over a
// real label farther away.
bool IsCaption(const DialogControl& control) {
  return control.kind == ControlKind::StaticText && !control.Has(style::kBorder) &&
         control.caption != nullptr && !ShownText(control.caption).empty();
}

// Other kinds answer false even when they carry text, so they go on to the label search.
bool HasOwnCaption(const DialogControl& control) {
  switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
      return control.caption != nullptr && !ShownText(control.caption).empty();
    default:
      return false;
  }
}

// A spin row stands where the field before it stands.
DialogRect PlaceOf(const DialogTemplate& dialog, std::size_t row) {
  while (row > 0 && dialog.controls[row].rect.Empty()) --row;
  // `row` must be a valid index; if no row back to 0 has a place, the empty rectangle of row 0 is
  // returned.
  return dialog.controls[row].rect;
}

int HorizontalGap(const DialogRect& a, const DialogRect& b) {
  if (a.Right() <= b.x) return b.x - a.Right();
  if (b.Right() <= a.x) return a.x - b.Right();
  return 0;
}

int LabelBeside(const DialogTemplate& dialog, const DialogRect& place) {
  int best = -1;
  int bestGap = std::numeric_limits<int>::max();
  for (std::size_t row = 0; row < dialog.controls.size(); ++row) {
    const DialogControl& text = dialog.controls[row];
    if (!IsCaption(text)) continue;
    // Twice the middle, to stay in whole units.
    const int middle = 2 * text.rect.y + text.rect.height;
    // With y 10 and height 8 the doubled middle is 28, which fits a control from y 8 to 22 (16 up
    // to, but not including, 44).
    if (middle < 2 * place.y || middle >= 2 * place.Bottom()) continue;
    const int gap = HorizontalGap(text.rect, place);
    // On equal gaps the earlier row stays.
    if (gap < bestGap) {
      best = static_cast<int>(row);
      bestGap = gap;
    }
  }
  return best;
}

int LabelAbove(const DialogTemplate& dialog, const DialogRect& place) {
  int best = -1;
  // Starting one above the limit lets the single comparison below check both limit and nearness: a
  // gap of 4 passes, 5 does not.
  int bestGap = kAboveGap + 1;
  for (std::size_t row = 0; row < dialog.controls.size(); ++row) {
    const DialogControl& text = dialog.controls[row];
    if (!IsCaption(text)) continue;
    const int gap = place.y - text.rect.Bottom();
    if (gap < 0 || gap >= bestGap) continue;
    if (text.rect.x >= place.Right() || place.x >= text.rect.Right()) continue;
    best = static_cast<int>(row);
    bestGap = gap;
  }
  return best;
}

bool Contains(const DialogRect& outer, const DialogRect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.Right() <= outer.Right() &&
         inner.Bottom() <= outer.Bottom();
}

int TitledGroupAround(const DialogTemplate& dialog, const DialogRect& place) {
  int best = -1;
  long bestArea = std::numeric_limits<long>::max();
  for (std::size_t row = 0; row < dialog.controls.size(); ++row) {
    const DialogControl& group = dialog.controls[row];
    if (group.kind != ControlKind::GroupBox || group.caption == nullptr) continue;
    if (ShownText(group.caption).empty() || !Contains(group.rect, place)) continue;
    // The smallest area stands for the innermost box: 80 x 40 (3200) wins over a surrounding 200 x
    // 100 (20000).
    const long area = static_cast<long>(group.rect.width) * group.rect.height;
    if (area < bestArea) {
      best = static_cast<int>(row);
      bestArea = area;
    }
  }
  return best;
}

}  // namespace

std::vector<ControlCaptions> FindCaptions(const DialogTemplate& dialog) {
  std::vector<ControlCaptions> captions(dialog.controls.size());
  for (std::size_t row = 0; row < dialog.controls.size(); ++row) {
    const DialogControl& control = dialog.controls[row];
    if (!IsOperable(control.kind)) continue;
    ControlCaptions& entry = captions[row];
    const DialogRect place = PlaceOf(dialog, row);
    entry.group = TitledGroupAround(dialog, place);
    // Set before the check for an own caption, so that a button in a titled group gets its
    // description too.
    if (entry.group >= 0) entry.description = ShownText(dialog.controls[entry.group].caption);
    if (HasOwnCaption(control)) {
      entry.name = ShownText(control.caption);
      continue;
    }
    entry.label = LabelBeside(dialog, place);
    if (entry.label < 0) entry.label = LabelAbove(dialog, place);
    if (entry.label >= 0)
      entry.name = ShownText(dialog.controls[entry.label].caption);
    else
      entry.name = entry.description;
  }
  return captions;
}

}  // namespace platform
