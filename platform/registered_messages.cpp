// Registered message numbers: one table for the whole process, as the original platform keeps
// one for the whole session.

#include <map>
#include <mutex>
#include <string>

#include "platform/message_facility.h"

namespace platform {

namespace {

constexpr MessageId kFirstRegisteredMessage = 0xC000;
constexpr MessageId kLastRegisteredMessage = 0xFFFF;

}  // namespace

MessageId RegisterMessage(const std::string& name) {
  static std::mutex mutex;
  static std::map<std::string, MessageId> numbers;
  static MessageId next = kFirstRegisteredMessage;

  std::lock_guard lock(mutex);
  auto found = numbers.find(name);
  if (found != numbers.end()) return found->second;
  // The range is spent: 0 says so, as the original's call does.
  if (next > kLastRegisteredMessage) return 0;
  numbers.emplace(name, next);
  return next++;
}

}  // namespace platform
