#pragma once
// The message facility over poll(2), for command-line tools, daemons' clients and tests.

#include <memory>

#include "platform/message_facility.h"

namespace platform {

std::unique_ptr<MessageFacility> MakePollMessageFacility();

}  // namespace platform
