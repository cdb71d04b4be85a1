// Built into a test program that must run with variables of its own (a time zone, a scaled
// screen): sets the variables of KT_ENVIRONMENT_BEFORE_MAIN ("NAME=VALUE,NAME=VALUE") before
// main, so that they hold whether ctest or a developer starts the program, and before anything
// reads them (Qt reads its scale once, when the application is made).

#include <stdlib.h>

#include <string>

namespace {

const bool kEnvironmentSet = [] {
  const std::string variables = KT_ENVIRONMENT_BEFORE_MAIN;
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
