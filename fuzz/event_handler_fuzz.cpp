// Event datagrams through the dispatcher to a registered handler that records every call, so
// that each handler operation's fields are read as a program would read them: every string
// passed is read to its end and copied, a packed name fits its buffer, and a datagram whose id is
// in the table reaches exactly one operation while any other reaches none.
//
// Input: the datagram. The table gives entry N the id N.

#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_check.h"
#include "protocol/name_packing.h"
#include "runtime/event_dispatcher.h"
#include "runtime/event_interfaces.h"

namespace {

using fuzz::Check;

class RecordingHandler : public PmEventHandler {
 public:
  int calls = 0;
  std::string last;

  void OnPmError(std::int32_t) override { Check(false); }
  void OnCloseNow() override { Record("close"); }
  void OnPmActivate() override { Record("activate"); }
  void OnChildStarted(std::int32_t, const char* s, std::int32_t, std::int32_t,
                      std::uint16_t) override {
    Record(s);
  }
  void OnChildEnded(std::int32_t, const char* s, std::int32_t, std::int32_t) override { Record(s); }
  void OnLaunch32(std::int32_t, const char* s) override { Record(s); }
  void OnShowUnit(const char* s) override { Record(s); }
  void OnNmOvMapStatus(std::int32_t) override { Record("map"); }
  void OnCfgDbChange(const char* name) override { RecordName(name); }
  void OnScheduleChange(std::int32_t, std::int32_t) override { Record("schedule"); }
  void OnUpdateDest(std::int32_t, std::int32_t) override { Record("dest"); }
  void OnAgentConsStatus(const char* name) override { RecordName(name); }
  void OnNoAgentConsStatus(const char* name) override { RecordName(name); }

 private:
  // A program copies what it keeps: the whole string must be readable.
  void Record(const char* text) {
    ++calls;
    last = text == nullptr ? std::string("(null)") : std::string(text, std::strlen(text));
  }
  void RecordName(const char* name) {
    Check(name != nullptr);
    Check(std::strlen(name) < static_cast<std::size_t>(kPackedNameCapacity));
    Record(name);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static EventDispatcher* dispatcher = [] {
    auto* d = new EventDispatcher;
    for (int entry = 1; entry <= kEventEntryCount; ++entry) d->SetEventId(entry, entry);
    return d;
  }();
  static RecordingHandler* handler = new RecordingHandler;
  SetRegisteredHandler(handler);
  handler->calls = 0;

  // The datagram in a block of exactly its size, as the receiver hands it over.
  MessageReader reader;
  auto* block = new unsigned char[size == 0 ? 1 : size];
  if (size > 0) std::memcpy(block, data, size);
  reader.Adopt(block, static_cast<std::int32_t>(size));
  dispatcher->Dispatch(reader);

  std::int32_t id = -1;
  if (size >= 4) {
    id = static_cast<std::int32_t>(static_cast<std::uint32_t>(data[0]) << 24 |
                                   static_cast<std::uint32_t>(data[1]) << 16 |
                                   static_cast<std::uint32_t>(data[2]) << 8 | data[3]);
  }
  Check(handler->calls == (id >= 1 && id <= kEventEntryCount ? 1 : 0));
  return 0;
}
