#pragma once
// The system's print target: the default printer of QPrinterInfo::defaultPrinter() and the
// QPrintDialog. After the dialog is accepted the printer holds the range to print: the user's, or
// the whole range the dialog was given when the user chose all pages.

#include <memory>

#include "platform/qt/print_target.h"

namespace platform {

std::unique_ptr<PrintTarget> MakeSystemPrintTarget();

}  // namespace platform
