#include "platform/qt/pdf_print_target.h"

#include <fcntl.h>
#include <unistd.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <algorithm>
#include <utility>

namespace platform {
namespace {

constexpr int kDotsPerInch = 300;

// Whether the file can be written, without truncating one that exists or leaving a new one behind.
bool CanCreateFile(const std::string& path) {
  int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd >= 0) {
    close(fd);
    return true;
  }
  fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  close(fd);
  unlink(path.c_str());
  return true;
}

class PdfPrintTarget : public PrintTarget {
 public:
  explicit PdfPrintTarget(std::string pdfPath) : m_pdfPath(std::move(pdfPath)) {}

  std::unique_ptr<QPrinter> DefaultPrinter() override {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(m_pdfPath));
    printer->setResolution(kDotsPerInch);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Portrait);
    printer->setFullPage(true);
    return printer;
  }

  bool CanCreateContext(QPrinter& printer) override {
    return printer.outputFileName().isEmpty()
               ? printer.isValid()
               : CanCreateFile(printer.outputFileName().toStdString());
  }

  // A range without pages (an estimate of none) is accepted as its first page alone.
  bool RunPrintDialog(QPrinter& printer, int firstPage, int lastPage, QWidget* /*owner*/) override {
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(firstPage, std::max(firstPage, lastPage));
    return true;
  }

 private:
  std::string m_pdfPath;
};

}  // namespace

std::unique_ptr<PrintTarget> MakePdfPrintTarget(std::string pdfPath) {
  return std::make_unique<PdfPrintTarget>(std::move(pdfPath));
}

}  // namespace platform
