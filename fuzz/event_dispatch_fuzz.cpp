// Feeds arbitrary datagrams to the event dispatcher with every table entry filled, so that every
// event's field reads meet short and malformed bodies.

#include <cstdint>
#include <cstring>

#include "runtime/event_dispatcher.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static EventDispatcher* dispatcher = [] {
    auto* d = new EventDispatcher;
    for (int entry = 1; entry <= kEventEntryCount; ++entry) d->SetEventId(entry, entry);
    return d;
  }();
  MessageReader reader;
  auto* block = new unsigned char[size == 0 ? 1 : size];
  if (size > 0) std::memcpy(block, data, size);
  reader.Adopt(block, static_cast<std::int32_t>(size));
  dispatcher->Dispatch(reader);
  return 0;
}
