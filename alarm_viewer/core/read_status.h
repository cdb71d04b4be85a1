#pragma once
// ReadStatus: what the status line says about the last read of a day, and its text. A read that
// found its file gives "<path>: N of M alarms listed, read in S s" (N the shown category's count,
// M every record the read kept under the unit filter); one that did not gives "no alarm log for
// <Weekday>: <path> <reason>".

#include <chrono>
#include <cstdint>
#include <string>

struct ReadStatus {
  bool finished = false;  // false until the first read has ended
  int weekday = 0;
  std::string fileName;
  std::string problem;  // empty when the file was read
  std::int64_t listed = 0;
  std::int64_t read = 0;
  std::chrono::microseconds took{0};
};

std::string ReadStatusText(const ReadStatus& status);
