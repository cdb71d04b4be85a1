#pragma once
// The print target of scripted runs: the default printer is a PDF writer to one file (A4, 300
// dots per inch both ways, full page), and the print dialog counts as accepted with every page of
// the range it was given. A file that cannot be created is a printer whose context cannot be
// created.

#include <memory>
#include <string>

#include "platform/qt/print_target.h"

namespace platform {

std::unique_ptr<PrintTarget> MakePdfPrintTarget(std::string pdfPath);

}  // namespace platform
