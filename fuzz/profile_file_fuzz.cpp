// The profile-file reader and writer over any file: the input's file is written to a directory of
// the run's own and read for a section and key of the input's choosing; then a value is written
// there and must read back as written, the other sections must stay, and deleting the section must
// leave the default.
//
// Input: bytes 0-2 give the lengths (0-15) of the section, the key and the value, which follow;
// the rest is the file.

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/ascii_folded.h"
#include "fuzz/fuzz_check.h"
#include "platform/profile_file.h"
#include "testing/temp_directory.h"

namespace {

using fuzz::Check;
using fuzz::Folded;

// The directory goes with the program's statics at its end.
const std::string& ProfilePath() {
  static const kt_testing::TempDirectory directory;
  static const std::string path = directory.File("drelman.ini");
  return path;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Names that a profile file can hold at all: on one line, without the characters that would
// make them a section header or end them, with no blanks around them.
bool IsName(const std::string& name, const std::string& forbidden) {
  return !name.empty() && name.find_first_of(forbidden) == std::string::npos &&
         Trimmed(name) == name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::size_t lengths[3] = {data[0] & 15u, data[1] & 15u, data[2] & 15u};
  if (size < 3 + lengths[0] + lengths[1] + lengths[2]) return 0;
  const char* at = reinterpret_cast<const char*>(data) + 3;
  const std::string section(at, lengths[0]);
  const std::string key(at + lengths[0], lengths[1]);
  const std::string value(at + lengths[0] + lengths[1], lengths[2]);
  const std::string file(at + lengths[0] + lengths[1] + lengths[2],
                         size - 3 - lengths[0] - lengths[1] - lengths[2]);
  const std::string& path = ProfilePath();
  std::ofstream(path, std::ios::binary | std::ios::trunc) << file;

  const std::string read = platform::ReadProfileString(path, section, key, "(default)", 64);
  Check(read.size() <= 64 || read == "(default)");
  const std::vector<std::string> before = platform::ProfileSections(path);

  const std::string sectionForbidden("[]\r\n\0", 5);
  const std::string keyForbidden("=[\r\n\0;", 6);
  const std::string valueForbidden("\r\n\"", 3);
  if (!IsName(section, sectionForbidden) || !IsName(key, keyForbidden) ||
      value.find_first_of(valueForbidden) != std::string::npos ||
      value.find('\0') != std::string::npos)
    return 0;
  // Names holding a NUL compare only up to it; a section the file has twice is read and
  // written at its first header, so deleting that one shows the second.
  int copies = 0;
  for (const std::string& name : before) {
    if (name.find('\0') != std::string::npos) return 0;
    copies += Folded(name) == Folded(section);
  }
  Check(platform::WriteProfileString(path, section, key, value));
  Check(platform::ReadProfileString(path, section, key, "(default)") == Trimmed(value));
  std::vector<std::string> after = platform::ProfileSections(path);
  for (const std::string& name : before) {
    Check(std::find(after.begin(), after.end(), name) != after.end());
  }
  if (copies > 1) return 0;
  Check(platform::DeleteProfileSection(path, section));
  Check(platform::ReadProfileString(path, section, key, "(default)") == "(default)");
  for (const std::string& name : platform::ProfileSections(path)) {
    Check(Folded(name) != Folded(section));
  }
  return 0;
}
