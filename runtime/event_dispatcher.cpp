#include "runtime/event_dispatcher.h"

#include "runtime/diag_log.h"

namespace {

using protocol::DecodeEvent;

// A string field that the datagram did not hold reaches the handler as null.
const char* Text(const std::optional<std::string>& text) {
  return text ? text->c_str() : nullptr;
}

const char* Printable(const std::optional<std::string>& text) {
  return text ? text->c_str() : "(null)";
}

// Each delivery reads its event's fields, logs the event's line and calls the handler, when one
// is registered, with the fields.

void DeliverCloseNow(MessageReader&, PmEventHandler* handler) {
  LogMessage(1, "Received event wm_CloseNow");
  if (handler) handler->OnCloseNow();
}

void DeliverPmActivate(MessageReader&, PmEventHandler* handler) {
  LogMessage(1, "Received event wm_PMActivate");
  if (handler) handler->OnPmActivate();
}

void DeliverChildStarted(MessageReader& datagram, PmEventHandler* handler) {
  protocol::ChildStartedEvent event;
  DecodeEvent(datagram, event);
  LogMessage(1, "Received event wm_ChildStarted: %d, %s, %d, %d, %d", event.i1, Printable(event.s),
             event.i2, event.i3, event.h);
  if (handler) handler->OnChildStarted(event.i1, Text(event.s), event.i2, event.i3, event.h);
}

void DeliverChildEnded(MessageReader& datagram, PmEventHandler* handler) {
  protocol::ChildEndedEvent event;
  DecodeEvent(datagram, event);
  LogMessage(1, "Received event wm_ChildEnded: %d, %s, %d, %d", event.i1, Printable(event.s),
             event.i2, event.i3);
  if (handler) handler->OnChildEnded(event.i1, Text(event.s), event.i2, event.i3);
}

void DeliverShowUnit(MessageReader& datagram, PmEventHandler* handler) {
  LogMessage(1, "Received event wm_ShowUnit");
  protocol::ShowUnitEvent event;
  DecodeEvent(datagram, event);
  if (handler) handler->OnShowUnit(Text(event.s));
}

void DeliverLaunch32(MessageReader& datagram, PmEventHandler* handler) {
  LogMessage(1, "Received event wm_Launch32");
  protocol::Launch32Event event;
  DecodeEvent(datagram, event);
  if (handler) handler->OnLaunch32(event.i1, Text(event.s));
}

void DeliverNmOvMapStatus(MessageReader& datagram, PmEventHandler* handler) {
  LogMessage(1, "Received event wm_NMOVMapStatus");
  protocol::NmOvMapStatusEvent event;
  DecodeEvent(datagram, event);
  if (handler) handler->OnNmOvMapStatus(event.i1);
}

void DeliverCfgDbChange(MessageReader& datagram, PmEventHandler* handler) {
  protocol::PackedNameEvent event;
  DecodeEvent(datagram, event);
  char name[kPackedNameCapacity];
  event.Name(name);
  LogMessage(1, "Received event wm_CfgDBChange: %s", name);
  if (handler) handler->OnCfgDbChange(name);
}

void DeliverScheduleChange(MessageReader& datagram, PmEventHandler* handler) {
  protocol::TwoNumberEvent event;
  DecodeEvent(datagram, event);
  LogMessage(1, "Received event wm_ScheduleChange: %d, %d", event.i1, event.i2);
  if (handler) handler->OnScheduleChange(event.i1, event.i2);
}

void DeliverUpdateDest(MessageReader& datagram, PmEventHandler* handler) {
  protocol::TwoNumberEvent event;
  DecodeEvent(datagram, event);
  LogMessage(1, "Received event wm_UpdateDest: %d, %d", event.i1, event.i2);
  if (handler) handler->OnUpdateDest(event.i1, event.i2);
}

// The two consultation-status events differ only in their entry and the handler's operation;
// their lines log the packed fields beside the name.
template <int kEntry, void (PmEventHandler::*kOnStatus)(const char*)>
void DeliverConsultationStatus(MessageReader& datagram, PmEventHandler* handler) {
  protocol::PackedNameEvent event;
  DecodeEvent(datagram, event);
  char name[kPackedNameCapacity];
  event.Name(name);
  LogMessage(1, "Received event %s: %s(lparm=%#x, wParm=%#x", protocol::EventName(kEntry), name,
             static_cast<unsigned>(event.lParam), static_cast<unsigned>(event.wParam));
  if (handler) (handler->*kOnStatus)(name);
}

using Delivery = void (*)(MessageReader& datagram, PmEventHandler* handler);

// In entry order, 1 to 12.
constexpr Delivery kDeliveries[kEventEntryCount] = {
    DeliverCloseNow,
    DeliverPmActivate,
    DeliverChildStarted,
    DeliverChildEnded,
    DeliverShowUnit,
    DeliverLaunch32,
    DeliverNmOvMapStatus,
    DeliverCfgDbChange,
    DeliverScheduleChange,
    DeliverUpdateDest,
    DeliverConsultationStatus<kEventAgentConsStatus, &PmEventHandler::OnAgentConsStatus>,
    DeliverConsultationStatus<kEventNoAgentConsStatus, &PmEventHandler::OnNoAgentConsStatus>,
};

}  // namespace

void EventDispatcher::SetEventId(int entry, std::int32_t id) {
  if (entry >= 1 && entry <= kEventEntryCount) m_ids[entry - 1] = id;
}

std::optional<std::int32_t> EventDispatcher::EventId(int entry) const {
  if (entry < 1 || entry > kEventEntryCount) return std::nullopt;
  return m_ids[entry - 1];
}

int EventDispatcher::EntryOfId(std::int32_t id) const {
  for (int i = 0; i < kEventEntryCount; ++i) {
    if (m_ids[i] && *m_ids[i] == id) return i + 1;
  }
  return 0;
}

void EventDispatcher::Dispatch(MessageReader& datagram) {
  std::int32_t id = 0;
  if (!datagram.GetInt32(id)) return;
  const int entry = EntryOfId(id);
  if (entry == 0) {
    LogMessage(1, "Received unknown event (%#x)", static_cast<unsigned>(id));
    return;
  }
  kDeliveries[entry - 1](datagram, RegisteredHandler());
}
