/*
 * Builds the tooltip and alarm box texts from the fields of the line cut to the limit, then puts
 * the left-out note, if there is one, on a line of its own below.
 */
#include "alarm_viewer/core/alarm_detail_text.h"

namespace {

// The record as far as the limit goes: the fields of the line's first `limit` characters.
AlarmRecord Shown(const AlarmRecord& record, std::size_t limit) {
  if (record.line.size() <= limit) return record;
  // The cut line is split afresh because the record's own fields are views that can reach past the
  // limit.
  return SplitAlarmLine(record.line.substr(0, limit));
}

std::string WithNote(std::string text, const AlarmRecord& record, std::size_t limit) {
  const std::string note = LeftOutNote(record, limit);
  if (!note.empty()) text += "\n" + note;
  return text;
}

}  // namespace

std::string LeftOutNote(const AlarmRecord& record, std::size_t limit) {
  // A line of exactly the limit counts as whole, so the subtraction cannot wrap; 65636 characters
  // against 65536 give 100.
  if (record.line.size() <= limit) return {};
  return "[" + std::to_string(record.line.size() - limit) + " characters of the line not shown]";
}

std::string AlarmToolTipText(const AlarmRecord& record, std::size_t limit) {
  return WithNote(std::string(Shown(record, limit).text), record, limit);
}

std::string AlarmDetailText(const AlarmRecord& record, std::size_t limit) {
  const AlarmRecord shown = Shown(record, limit);
  std::string text =
      "Time:    " + std::string(shown.time) + "\nUnit:    " + std::string(shown.unit) +
      "\nAlarm:   " + std::string(shown.text) + "\nElement: " + std::string(shown.element);
  return WithNote(std::move(text), record, limit);
}
