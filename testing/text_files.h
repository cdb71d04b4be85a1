#pragma once
// Whole files as text, for tests that write a daemon's input and read what it wrote.

#include <string>

namespace kt_testing {

// Writes text to path; false when it cannot.
bool WriteTextFile(const std::string& path, const std::string& text);
// The whole file, or an empty string when it cannot be read.
std::string ReadTextFile(const std::string& path);

}  // namespace kt_testing
