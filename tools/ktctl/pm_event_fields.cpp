#include "tools/ktctl/pm_event_fields.h"

#include <cstdint>
#include <optional>

#include "platform/strict_decimal.h"
#include "protocol/name_packing.h"
#include "protocol/pm_events.h"

namespace ktctl {
namespace {

using Kind = EventFieldKind;

// The parser already limits the text to 32 bits; the bounds narrow it further: "70000" parses but
// fails a high of 65535. `out` is left alone on failure.
bool ParseInteger(const std::string& text, long long low, long long high, std::int32_t& out) {
  const std::optional<std::int32_t> value = platform::ParseDecimalInt32(text);
  if (!value || *value < low || *value > high) return false;
  out = *value;
  return true;
}

}  // namespace

bool EventFieldKinds(const std::string& eventName, std::vector<EventFieldKind>& kinds) {
  const int entry = protocol::EntryOfName(eventName.c_str());
  if (entry == 0) return false;
  const std::span<const EventFieldKind> known = protocol::EventFieldKinds(entry);
  kinds.assign(known.begin(), known.end());
  return true;
}

bool WriteEventFields(const std::string& eventName, const std::vector<std::string>& texts,
                      MessageWriter& request, std::string* error) {
  std::vector<EventFieldKind> kinds;
  if (!EventFieldKinds(eventName, kinds)) {
    // No program's dispatcher would hand it to a handler.
    *error = "unknown event " + eventName + "; the events are:";
    for (int entry = 1; entry <= kEventEntryCount; ++entry) {
      *error += entry == 1 ? " " : ", ";
      *error += protocol::EventName(entry);
    }
    return false;
  }
  if (texts.size() > kinds.size()) {
    *error = eventName + " takes " + std::to_string(kinds.size()) + " field(s), not " +
             std::to_string(texts.size());
    return false;
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string& text = texts[i];
    std::int32_t number = 0;
    switch (kinds[i]) {
      case Kind::Int32:
        if (!ParseInteger(text, INT32_MIN, INT32_MAX, number)) {
          *error = "field " + std::to_string(i + 1) + " of " + eventName +
                   " is not a 32-bit integer: " + text;
          return false;
        }
        request.PutInt32(number);
        break;
      case Kind::Int16:
        if (!ParseInteger(text, 0, 65535, number)) {
          *error = "field " + std::to_string(i + 1) + " of " + eventName +
                   " is not a number from 0 to 65535: " + text;
          return false;
        }
        request.PutUInt16(number);
        break;
      case Kind::String:
        if (text.size() > 1000) {
          *error = "field " + std::to_string(i + 1) + " of " + eventName + " is too long";
          return false;
        }
        request.PutString(text.c_str());
        break;
      case Kind::PackedName: {
        protocol::EncodeEvent(request, protocol::PackedNameEvent::OfName(text.c_str()));
        break;
      }
    }
  }
  return true;
}

}  // namespace ktctl
