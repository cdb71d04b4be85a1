/*
 * Prints through the printers set up on the system: it offers the default one, or null when there
 * is none, tells whether a printer is usable, and runs the modal dialog, which leaves the chosen
 * pages in the printer itself.
 */
#include "platform/qt/system_print_target.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

namespace platform {
namespace {

class SystemPrintTarget : public PrintTarget {
 public:
  std::unique_ptr<QPrinter> DefaultPrinter() override {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  }

  bool CanCreateContext(QPrinter& printer) override { return printer.isValid(); }

  // A range without pages (an estimate of none) is offered as its first page alone.
  bool RunPrintDialog(QPrinter& printer, int firstPage, int lastPage, QWidget* owner) override {
    // For example, pages 1 to 0 become 1 to 1.
    lastPage = std::max(firstPage, lastPage);
    QPrintDialog dialog(&printer, owner);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(firstPage, lastPage);
    dialog.setFromTo(firstPage, lastPage);
    if (dialog.exec() != QDialog::Accepted) return false;
    // Without a range picked by the user, the full one is stored, so a caller can loop from
    // fromPage to toPage.
    if (printer.printRange() != QPrinter::PageRange) printer.setFromTo(firstPage, lastPage);
    return true;
  }
};

}  // namespace

std::unique_ptr<PrintTarget> MakeSystemPrintTarget() {
  return std::make_unique<SystemPrintTarget>();
}

}  // namespace platform
