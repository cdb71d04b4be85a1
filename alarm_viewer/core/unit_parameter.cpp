/*
 * Joins the arguments and cuts the unit filter out of the joined text.
 */
#include "alarm_viewer/core/unit_parameter.h"

std::string UnitParameter(const std::vector<std::string>& arguments) {
  std::string line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) line += ' ';
    line += arguments[i];
  }
  if (line.find('-') == std::string::npos) return {};
  const std::size_t option = line.find('O');
  if (option == std::string::npos) return line;
  // An O at the very end gives an empty string, as substr allows a start equal to the size.
  return line.substr(option + 1);
}
