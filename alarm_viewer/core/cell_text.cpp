/*
 * Bounds a cell's text with substr, which clamps to shorter fields.
 */
#include "alarm_viewer/core/cell_text.h"

std::string_view CellText(std::string_view field) {
  return field.substr(0, kCellTextLimit);
}
