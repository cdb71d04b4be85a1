#pragma once
// Whole files as text, for tests that write a daemon's input and read what it wrote.

#include <chrono>
#include <string>

#include "testing/wait_until.h"

namespace kt_testing {

// Writes text to path; false when it cannot.
bool WriteTextFile(const std::string& path, const std::string& text);
// The whole file, or an empty string when it cannot be read.
std::string ReadTextFile(const std::string& path);
// Waits until the file (a log another process writes) holds `text`; false when it does not by
// the end of `patience`.
bool WaitForTextInFile(const std::string& path, const std::string& text,
                       std::chrono::steady_clock::duration patience = kDefaultPatience);

}  // namespace kt_testing
