#include "runtime/event_reception.h"

// Until the program has an event receiver there are no event datagrams to hold back.
bool SetEventReception(bool) {
  return false;
}
