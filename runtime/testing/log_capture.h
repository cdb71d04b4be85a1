#pragma once
// A diagnostic log in a temporary directory of the test's own, read back as messages (the part of
// each line after " | "). Sets KT_PROFILE_DIR so that "drelman.ini" there points the log at the
// temporary directory; the log level is raised to 2 so that every line is written.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/diag_log.h"
#include "testing/temp_directory.h"

class LogCapture {
 public:
  LogCapture() {
    const std::string& directory = m_directory.Path();
    std::filesystem::create_directories(directory + "/logs");
    ::setenv("KT_PROFILE_DIR", (directory + "/").c_str(), 1);
    std::ofstream(directory + "/drelman.ini") << "[KTUtilL]\r\nTavrinDir=" << directory << "/\r\n";
    LogInit("test.log", "test", 1 << 20, 1);
    LogSetLevel(2);
  }
  ~LogCapture() { LogSetLevel(0); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Every message written since the capture began, in order.
  std::vector<std::string> Messages() const {
    std::vector<std::string> messages;
    std::ifstream file(m_directory.File("logs/test.log"));
    std::string line;
    while (std::getline(file, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const auto bar = line.find(" | ");
      messages.push_back(bar == std::string::npos ? line : line.substr(bar + 3));
    }
    return messages;
  }
  bool Contains(const std::string& message) const {
    for (const auto& m : Messages())
      if (m == message) return true;
    return false;
  }
  const std::string& Directory() const { return m_directory.Path(); }

 private:
  kt_testing::TempDirectory m_directory;
};
