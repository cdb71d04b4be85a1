/*
 * Reads and writes whole files in binary mode, so bytes pass unchanged, and polls a file for a
 * text.
 */
#include "testing/text_files.h"

#include <fstream>
#include <sstream>

namespace kt_testing {

bool WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  return static_cast<bool>(file);
}

std::string ReadTextFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

bool WaitForTextInFile(const std::string& path, const std::string& text,
                       std::chrono::steady_clock::duration patience) {
  // Rereads the whole file at each check, so a text written in two pieces is still found.
  return WaitUntil([&] { return ReadTextFile(path).find(text) != std::string::npos; }, patience);
}

}  // namespace kt_testing
