#pragma once
// The default printer and the print dialog behind one interface, so that a program's print steps
// do not know which one runs: the system's (QPrinterInfo::defaultPrinter(), QPrintDialog), or for
// scripted runs, with $KT_PRINT_TO_PDF=FILE, a PDF writer to FILE (A4, 300 dots per inch both
// ways, full page) whose dialog counts as accepted with every page of the range it was given.

#include <memory>

class QPrinter;
class QWidget;

namespace platform {

class PrintTarget {
 public:
  virtual ~PrintTarget() = default;

  // The default printer, set up and not yet begun; null when there is none.
  virtual std::unique_ptr<QPrinter> DefaultPrinter() = 0;
  // Whether a device context can be made for `printer` (a PDF file that cannot be created: no).
  virtual bool CanCreateContext(QPrinter& printer) = 0;
  // The print dialog over `printer` with the page range firstPage..lastPage; true when accepted,
  // the printer then holding the chosen range and settings.
  virtual bool RunPrintDialog(QPrinter& printer, int firstPage, int lastPage, QWidget* owner) = 0;
};

// The scripted target when $KT_PRINT_TO_PDF is set, else the system's.
std::unique_ptr<PrintTarget> MakePrintTarget();

}  // namespace platform
