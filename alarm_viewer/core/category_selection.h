#pragma once
// The selection table: the three level flags choose the category shown, and the same row gives
// the level caption and the name of the export file. Every place that shows, counts, pages or
// prints records takes its category from here. Rows are static and live for the whole program.

#include <string>
#include <string_view>

#include "alarm_viewer/core/alarm_category.h"
#include "alarm_viewer/core/level_flags.h"

struct CategorySelection {
  AlarmCategory category;
  std::string_view levelCaption;
  std::string_view exportFile;
};

const CategorySelection& SelectCategory(const LevelFlags& flags);

// The info label's two lines: the level caption, "\r\n", then "Show All Units" for an empty unit
// filter and "Show <unit> Only" otherwise.
std::string FilterCaption(const LevelFlags& flags, std::string_view unitFilter);
