#pragma once
// How the viewer's form grows with its window: at the template's size (or smaller, where the form
// scrolls) every control stands at its template rectangle; a larger window's extra width and
// height go to the list, the scroll bar keeps to the list's right edge and grows with it, and the
// controls under the list move down with its bottom edge. The controls above the list never move,
// and the list's margins to the form's right and bottom edges stay as the template has them.

struct FormRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const FormRect&) const = default;
};

enum class FormAnchor {
  Fixed,           // above the list: stays
  Grows,           // the list: takes the extra width and height
  RightEdgeGrows,  // the pager: moves right, grows down
  FollowsBottom,   // under the list: moves down
};

// The window's room beyond the template's size, never less than nothing.
struct FormGrowth {
  int width = 0;
  int height = 0;
};

FormGrowth GrowthFor(int roomWidth, int roomHeight, int templateWidth, int templateHeight);

FormRect StretchedRect(const FormRect& templateRect, FormAnchor anchor, const FormGrowth& growth);
