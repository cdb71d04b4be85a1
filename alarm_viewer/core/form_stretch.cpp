/*
 * Measures how far a form has outgrown its template and shifts or enlarges a rectangle
 * accordingly.
 */
#include "alarm_viewer/core/form_stretch.h"

#include <algorithm>

FormGrowth GrowthFor(int roomWidth, int roomHeight, int templateWidth, int templateHeight) {
  // Never negative: a room of 300 for a template of 400 gives 0, keeping the template layout.
  return {std::max(0, roomWidth - templateWidth), std::max(0, roomHeight - templateHeight)};
}

FormRect StretchedRect(const FormRect& templateRect, FormAnchor anchor, const FormGrowth& growth) {
  FormRect rect = templateRect;
  switch (anchor) {
    case FormAnchor::Fixed:
      break;
    case FormAnchor::Grows:
      rect.width += growth.width;
      rect.height += growth.height;
      break;
    // Moves right at unchanged width, growing only in height.
    case FormAnchor::RightEdgeGrows:
      rect.x += growth.width;
      rect.height += growth.height;
      break;
    case FormAnchor::FollowsBottom:
      rect.y += growth.height;
      break;
  }
  return rect;
}
