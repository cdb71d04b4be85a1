/*
 * Picks the PDF writer or the system's printer from one environment variable; one set but empty
 * selects the system's.
 */
#include "platform/qt/print_target.h"

#include "platform/environment.h"
#include "platform/qt/pdf_print_target.h"
#include "platform/qt/system_print_target.h"

namespace platform {

std::unique_ptr<PrintTarget> MakePrintTarget() {
  if (auto pdfPath = GetEnvironment("KT_PRINT_TO_PDF"); pdfPath && !pdfPath->empty())
    return MakePdfPrintTarget(*pdfPath);
  return MakeSystemPrintTarget();
}

}  // namespace platform
