/*
 * Cuts a date out of a line's slash-separated prefix, completes its year and formats it through
 * local time. Years and months are computed in 64 bits and brought back to int only after a range
 * check or saturation, so odd numbers in a log cannot overflow.
 */
#include "alarm_viewer/core/log_date.h"

#include <locale.h>

#include <climits>
#include <cstdint>
#include <ctime>

#include "platform/atoi_value.h"
#include "platform/local_clock.h"

namespace {

int Saturate(std::int64_t value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// The text up to the first "/" and what follows it; both are the whole text when it has none.
std::string_view UpToSlash(std::string_view text, std::string_view& remainder) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) {
    remainder = text;
    return text;
  }
  remainder = text.substr(slash + 1);
  return text.substr(0, slash);
}

// Made once and kept for the program's life, so month names do not follow the program's own
// locale.
locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

}  // namespace

int CompleteYear(int y, int referenceYear) {
  const std::int64_t difference = static_cast<std::int64_t>(referenceYear) - y;
  // For y = 98 and reference 2024 the difference is 1926, which gives 19 centuries and the year
  // 1998.
  return Saturate(y + 100 * (difference / 100));
}

LogDate ParseLogDate(std::string_view firstLine, int referenceYear) {
  std::string_view remainder;
  const std::string_view monthText = UpToSlash(firstLine, remainder);
  // The text is passed by value, so remainder can be input and output at once. "05/04/98 12:00"
  // leaves "04/98 12:00" after the month and "98 12:00" after the day.
  const std::string_view dayText = UpToSlash(remainder, remainder);
  const std::string_view yearText = remainder.substr(0, remainder.find(' '));
  LogDate date;
  date.month = platform::AtoiValue(monthText);
  date.day = platform::AtoiValue(dayText);
  date.year = CompleteYear(platform::AtoiValue(yearText), referenceYear);
  return date;
}

std::string FormatLogDate(const LogDate& date) {
  const std::int64_t tmYear = static_cast<std::int64_t>(date.year) - 1900;
  const std::int64_t tmMonth = static_cast<std::int64_t>(date.month) - 1;
  // The month needs no upper check, since an int less 1 cannot exceed INT_MAX.
  if (tmYear > INT_MAX || tmYear < INT_MIN || tmMonth < INT_MIN) return {};
  std::tm local{};
  local.tm_year = static_cast<int>(tmYear);
  local.tm_mon = static_cast<int>(tmMonth);
  local.tm_mday = date.day;
  // A negative value leaves it to the conversion whether daylight saving time applies on that
  // date.
  local.tm_isdst = -1;
  const std::time_t time = platform::NormalizeLocalTime(local);
  // -1 is also mktime's failure; both lie before 1970.
  if (time < 0) return {};
  char text[64];
  const std::size_t length = strftime_l(text, sizeof text, "%B %d,%Y", &local, CLocale());
  return std::string(text, length);
}
