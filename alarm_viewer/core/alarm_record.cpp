/*
 * Cuts an alarm line into views by fixed columns and its first TAB, with the same helpers behind
 * the full split and the single-field functions, so their results agree.
 */
#include "alarm_viewer/core/alarm_record.h"

#include <cstring>

namespace {

std::string_view Field(std::string_view line, std::size_t column, std::size_t width) {
  // substr throws when it starts past the end, so a short line is caught here.
  if (column >= line.size()) return {};
  return line.substr(column, width);
}

bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::size_t FirstTab(std::string_view line) {
  const void* tab = line.empty() ? nullptr : std::memchr(line.data(), '\t', line.size());
  return tab ? static_cast<std::size_t>(static_cast<const char*>(tab) - line.data())
             : std::string_view::npos;
}

std::string_view TextBefore(std::string_view line, std::size_t tab) {
  const std::size_t end = tab == std::string_view::npos ? line.size() : tab;
  // Also keeps the unsigned subtraction from wrapping: a TAB at column 30 leaves 4 characters of
  // text, one at 20 leaves none.
  if (end <= kTextColumn) return {};
  return line.substr(kTextColumn, end - kTextColumn);
}

}  // namespace

std::string_view AlarmUnit(std::string_view line) {
  std::string_view unit = Field(line, kUnitColumn, kUnitWidth);
  while (!unit.empty() && IsWhiteSpace(unit.back())) unit.remove_suffix(1);
  return unit;
}

std::string_view AlarmText(std::string_view line) {
  return TextBefore(line, FirstTab(line));
}

AlarmRecord SplitAlarmLine(std::string_view line) {
  AlarmRecord record;
  record.line = line;
  record.time = Field(line, kTimeColumn, kTimeWidth);
  record.unit = AlarmUnit(line);
  const std::size_t tab = FirstTab(line);
  record.text = TextBefore(line, tab);
  // A TAB as the last character gives an empty element, as no TAB does.
  if (tab != std::string_view::npos) record.element = line.substr(tab + 1);
  return record;
}
