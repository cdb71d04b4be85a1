#pragma once
// What the list shows of a record's field. A line in the log has no length limit (a crash can
// leave megabytes of NUL bytes on one line), but the toolkit lays out the whole text of a cell on
// every paint to elide it, so a cell gets at most kCellTextLimit characters of its field. The
// record, and so the store, keeps the whole line for the export, printing and copying.

#include <cstddef>
#include <string_view>

constexpr std::size_t kCellTextLimit = 4096;

// The first kCellTextLimit characters of field (all of a shorter one); a view into field.
std::string_view CellText(std::string_view field);
