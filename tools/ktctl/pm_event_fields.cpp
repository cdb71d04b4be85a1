#include "tools/ktctl/pm_event_fields.h"

#include <cstdint>
#include <optional>

#include "platform/strict_decimal.h"
#include "runtime/event_dispatcher.h"
#include "runtime/name_packing.h"

namespace ktctl {
namespace {

using Kind = EventFieldKind;

bool ParseInteger(const std::string& text, long long low, long long high, std::int32_t& out) {
  const std::optional<std::int32_t> value = platform::ParseDecimalInt32(text);
  if (!value || *value < low || *value > high) return false;
  out = *value;
  return true;
}

}  // namespace

bool EventFieldKinds(const std::string& eventName, std::vector<EventFieldKind>& kinds) {
  switch (EventDispatcher::EntryOfName(eventName.c_str())) {
    case kEventCloseNow:
    case kEventPmActivate:
      kinds = {};
      return true;
    case kEventChildStarted:
      kinds = {Kind::Int32, Kind::String, Kind::Int32, Kind::Int32, Kind::Int16};
      return true;
    case kEventChildEnded:
      kinds = {Kind::Int32, Kind::String, Kind::Int32, Kind::Int32};
      return true;
    case kEventShowUnit:
      kinds = {Kind::String};
      return true;
    case kEventLaunch32:
      kinds = {Kind::Int32, Kind::String};
      return true;
    case kEventNmOvMapStatus:
      kinds = {Kind::Int32};
      return true;
    case kEventScheduleChange:
    case kEventUpdateDest:
      kinds = {Kind::Int32, Kind::Int32};
      return true;
    case kEventCfgDbChange:
    case kEventAgentConsStatus:
    case kEventNoAgentConsStatus:
      kinds = {Kind::PackedName};
      return true;
    default:
      return false;
  }
}

bool WriteEventFields(const std::string& eventName, const std::vector<std::string>& texts,
                      MessageWriter& request, std::string* error) {
  std::vector<EventFieldKind> kinds;
  if (!EventFieldKinds(eventName, kinds)) {
    // No program's dispatcher would hand it to a handler.
    *error = "unknown event " + eventName + "; the events are:";
    for (int entry = 1; entry <= kEventEntryCount; ++entry) {
      *error += entry == 1 ? " " : ", ";
      *error += EventDispatcher::EventName(entry);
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
        std::int32_t lParam = 0, wParam = 0;
        ParamsFromName(text.c_str(), lParam, wParam);
        request.PutInt32(wParam);
        request.PutInt32(lParam);
        break;
      }
    }
  }
  return true;
}

}  // namespace ktctl
