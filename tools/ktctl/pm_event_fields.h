#pragma once
// The fields of an event as ktctl takes them from its command line: texts, one per field of the
// event in the order that the programs' dispatcher reads them, encoded for ktpmd's send-event
// procedure. A packed-name event takes its name as one text and sends it as the two integers
// (wParam, then lParam) of the packing; integers are decimal, 16-bit fields 0 to 65535. Fewer
// texts than fields send a datagram that ends early (the dispatcher reads 0 or null for the
// rest); more are refused.

#include <string>
#include <vector>

#include "protocol/pm_events.h"
#include "protocol/wire.h"

namespace ktctl {

using protocol::EventFieldKind;

// The field kinds of a known event name; false for a name the dispatcher does not know.
bool EventFieldKinds(const std::string& eventName, std::vector<EventFieldKind>& kinds);

// Appends the fields to the request; false with a message in *error for an event name that the
// dispatcher does not know, a bad text or too many.
bool WriteEventFields(const std::string& eventName, const std::vector<std::string>& texts,
                      MessageWriter& request, std::string* error);

}  // namespace ktctl
