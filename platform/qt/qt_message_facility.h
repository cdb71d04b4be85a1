#pragma once
// The message facility over Qt's event loop (posted events, QSocketNotifier, QEventLoop), for the
// GUI programs. Needs a QCoreApplication (or QApplication) that lives longer than the facility.

#include <memory>

#include "platform/message_facility.h"

namespace platform {

std::unique_ptr<MessageFacility> MakeQtMessageFacility();

}  // namespace platform
