#pragma once
// The path of a weekday's alarm log: installation directory + "kestrix/" + base name + the day's
// extension. Nothing is inserted between the parts, so a directory that is to work ends in "/";
// an empty directory makes the path relative to the current directory.

#include <string>
#include <string_view>

// The directory part: installDirectory + "kestrix/".
std::string AlarmLogDirectory(std::string_view installDirectory);

// The file name under that directory: directory + base name + the day's extension.
std::string AlarmLogFileName(std::string_view directory, std::string_view baseName, int weekday);

// The full path; a base name longer than kBaseNameLimit characters is cut to its first ones (in
// both functions).
std::string AlarmLogPath(std::string_view installDirectory, std::string_view baseName, int weekday);
