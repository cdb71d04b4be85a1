#pragma once
// The export written before printing: the lines of the selected category appended, each with a
// CR LF line end, to the selection's export file. Earlier content stays, so repeated prints add
// run after run and the printout holds the whole file.

#include <cstdint>
#include <optional>
#include <string>

#include "alarm_viewer/core/alarm_category_store.h"
#include "alarm_viewer/core/level_flags.h"

// Appends the category's lines to the file at path, creating it when missing. The file's total
// length afterwards, or nothing when it could not be opened or written completely.
std::optional<std::uintmax_t> AppendCategoryLines(const AlarmCategoryStore& store,
                                                  AlarmCategory category, const std::string& path);

// The same for the current flags, into their export file (the bare name, so in the current
// directory).
std::optional<std::uintmax_t> ExportSelection(const AlarmCategoryStore& store,
                                              const LevelFlags& flags);
