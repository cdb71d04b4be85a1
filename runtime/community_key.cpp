#include "runtime/community_key.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/environment.h"
#include "platform/profile_file.h"
#include "runtime/diag_log.h"

namespace {

constexpr const char* kProfileFileName = "drelman.ini";
constexpr const char* kSection = "KTUtilL";
constexpr const char* kKey = "CommunityKey";

}  // namespace

int CommunityKey() {
  platform::FileOpenOutcome profile;
  const std::string text = platform::ReadProfileString(
      platform::ProfileDirectory() + kProfileFileName, kSection, kKey, "", 4096, &profile);
  if (!profile.Opened() && profile.refusal != platform::FileRefusal::kMissing)
    LogMessage(1, "profile file refused: %s", profile.reason.c_str());
  if (text.empty()) return kDefaultCommunityKey;
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  // The profile reader has trimmed the blanks; anything left after the digits is not a number.
  if (errno == ERANGE || end == text.c_str() || *end != '\0') return kDefaultCommunityKey;
  const long long key = value % 256;
  return static_cast<int>(key < 0 ? key + 256 : key);
}

void ScrambleCommunityText(char* text, int key) {
  // Starting from 512 keeps the difference positive. With key 64, 'A' (65) gives 383, stored as
  // 127, and 127 gives 321, which is 65 again.
  for (unsigned char* byte = reinterpret_cast<unsigned char*>(text); *byte != 0; ++byte)
    *byte = static_cast<unsigned char>((512 - (key & 0xFF) - *byte) % 256);
}
