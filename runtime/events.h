#pragma once
// Events of the process-manager daemon: the interfaces between receiver, client, dispatcher and
// handler; the receiver of the event datagrams; the dispatcher and its packed names.

#include "protocol/name_packing.h"
#include "runtime/event_dispatcher.h"
#include "runtime/event_interfaces.h"
#include "runtime/event_receiver.h"
