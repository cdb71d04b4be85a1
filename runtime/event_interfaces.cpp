/*
 * Keeps the one registered handler as a plain pointer, null until set; nothing here frees it.
 */
#include "runtime/event_interfaces.h"

#include <cstdlib>

namespace {
PmEventHandler* g_registeredHandler = nullptr;
}  // namespace

void DefaultPmEventHandler::OnPmError(std::int32_t) {
  std::exit(1);
}

PmEventHandler* RegisteredHandler() {
  return g_registeredHandler;
}

void SetRegisteredHandler(PmEventHandler* handler) {
  g_registeredHandler = handler;
}
