// Built into a GUI test program that runs on a scaled screen: sets the variables of
// KT_SCALED_SCREEN ("NAME=VALUE,NAME=VALUE") before main, before the test makes its application.

#include <stdlib.h>

#include <string>

namespace {

const bool kScaledScreenSet = [] {
  const std::string variables = KT_SCALED_SCREEN;
  std::size_t start = 0;
  while (start < variables.size()) {
    std::size_t end = variables.find(',', start);
    if (end == std::string::npos) end = variables.size();
    const std::string variable = variables.substr(start, end - start);
    const std::size_t equals = variable.find('=');
    if (equals != std::string::npos)
      setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
    start = end + 1;
  }
  return true;
}();

}  // namespace
