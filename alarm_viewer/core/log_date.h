#pragma once
// The date of an alarm log, taken from the start of its first line ("month/day/year "), and its
// display text. The year may have two digits; it is completed against a reference year, which the
// caller keeps between reads and replaces with the parsed year.

#include <string>
#include <string_view>

struct LogDate {
  int year = 0;
  int month = 0;
  int day = 0;
};

// The year rule: y + 100 * ((referenceYear - y) / 100), truncating toward zero. For y up to the
// reference year this is the year between referenceYear - 99 and referenceYear that ends in the
// same two digits; a four-digit year comes out unchanged. Saturates at int's range.
int CompleteYear(int y, int referenceYear);

// Month, day and year of the line's prefix, the year completed against referenceYear. Any line
// gives numbers (0 for a part without leading digits).
LogDate ParseLogDate(std::string_view firstLine, int referenceYear);

// "%B %d,%Y" in the C locale ("May 04,1998") of the date at local midnight, out-of-range months
// and days rolled over as mktime does. Empty for a date before 1970, which the original platform's
// time functions could not represent, and for one beyond this platform's.
std::string FormatLogDate(const LogDate& date);
