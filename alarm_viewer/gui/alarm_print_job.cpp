#include "alarm_viewer/gui/alarm_print_job.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <optional>

#include "alarm_viewer/core/export_line_file.h"
#include "alarm_viewer/core/print_layout.h"
#include "alarm_viewer/gui/kestrix_title.h"
#include "platform/message_box.h"
#include "platform/qt/cell_height_font.h"
#include "platform/qt/print_target.h"
#include "platform/qt/qt_message_box.h"

namespace {

constexpr const char* kNoContextMessage = "Could not create printer DC";
constexpr const char* kLineHeightSample = "1234567890ABCDEF- ";
// The template's nominal size, in tenths of a point; the print font's height is made from it.
constexpr int kTemplateTenthsOfPoint = 120;

// The printer's page in its device units: the printable height and the print font's line height.
struct PrinterPage {
  int printableHeight = 0;
  int lineHeight = 0;
};

// The height of one line of the font on the printer, measured on the sample line.
int LineHeight(const QFont& font, QPrinter& printer) {
  return QFontMetrics(font, &printer)
      .boundingRect(QRect(), Qt::TextSingleLine, QString::fromLatin1(kLineHeightSample))
      .height();
}

// The print font's height is a cell height, its line as the job measures it.
QFont MakePrintFont(const QFont& fontTemplate, QPrinter& printer) {
  const int cellHeight = std::max(1, PrintFontPixelHeight(printer.logicalDpiX()));
  QFont font(fontTemplate);
  platform::FitPixelSizeToCell(
      font, cellHeight, [&printer](const QFont& sized) { return LineHeight(sized, printer); });
  return font;
}

PrinterPage MeasurePage(const QFont& printFont, QPrinter& printer) {
  const QPageLayout layout = printer.pageLayout();
  const int resolution = printer.resolution();
  const QRect paper = layout.fullRectPixels(resolution);
  const QRect printable = layout.paintRectPixels(resolution);
  return {PrintableHeight(paper.height(), printable.top() - paper.top()),
          LineHeight(printFont, printer)};
}

// Pages [first, end), from 1.
struct PageRange {
  std::int64_t first = 1;
  std::int64_t end = 1;
};

// The pages the dialog left chosen, within 1..pages.
PageRange ChosenPages(const QPrinter& printer, std::int64_t pages) {
  std::int64_t first = 1;
  std::int64_t last = pages;
  if (printer.fromPage() > 0) {
    first = std::max<std::int64_t>(first, printer.fromPage());
    if (printer.toPage() > 0) last = std::min<std::int64_t>(last, printer.toPage());
  }
  return {first, last + 1};
}

// Draws the chosen pages of the file's lineCount lines, each line from the left edge of `client`
// and h lower than the one before; lines are neither clipped nor wrapped, and a TAB is not
// expanded to a tab stop.
void DrawPages(QPainter& painter, QPrinter& printer, const PrinterPage& page, PageRange pages,
               std::int64_t lineCount, ExportLineFile& file, const QRect& client) {
  constexpr int kLineFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
  std::string line;
  bool more =
      file.Skip(LinesOfPage(pages.first, lineCount, page.printableHeight, page.lineHeight).first);
  for (std::int64_t pageNumber = pages.first; more && pageNumber < pages.end; ++pageNumber) {
    if (pageNumber > pages.first) printer.newPage();
    const PageLines lines =
        LinesOfPage(pageNumber, lineCount, page.printableHeight, page.lineHeight);
    int top = client.top();
    for (std::int64_t i = lines.first; i < lines.end && (more = file.Next(line)); ++i) {
      // Latin-1, as the list shows them: every byte of the line is drawn as one character.
      painter.drawText(QRect(client.left(), top, client.width(), page.lineHeight), kLineFlags,
                       QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
      top += page.lineHeight;
    }
  }
}

}  // namespace

AlarmPrintJob::AlarmPrintJob(QWidget* view)
    : m_view(view), m_fontTemplate(QFontDatabase::systemFont(QFontDatabase::FixedFont)) {
  m_fontTemplate.setFixedPitch(true);
  m_fontTemplate.setStyleHint(QFont::TypeWriter);
  m_fontTemplate.setWeight(QFont::Normal);
  m_fontTemplate.setItalic(false);
  m_fontTemplate.setUnderline(false);
  m_fontTemplate.setStrikeOut(false);
  m_fontTemplate.setPointSizeF(kTemplateTenthsOfPoint / 10.0);
}

AlarmPrintOutcome AlarmPrintJob::Run(platform::PrintTarget& target, const std::string& exportFile) {
  std::unique_ptr<QPrinter> printer = target.DefaultPrinter();
  if (printer && !target.CanCreateContext(*printer)) {
    platform::ShowOwnedMessageBox(m_view, kNoContextMessage, kKestrixTitle, platform::kBoxOk);
    return AlarmPrintOutcome::NoPrinterContext;
  }
  const std::optional<std::int64_t> lineCount = CountExportLines(exportFile);
  if (!lineCount) return AlarmPrintOutcome::ExportUnreadable;
  if (*lineCount == 0) return AlarmPrintOutcome::NothingToPrint;

  // The estimate is what the job will draw on the default printer: the real lines, measured with
  // the print font as the job will make it.
  int estimate = 0;
  if (printer) {
    const PrinterPage page = MeasurePage(MakePrintFont(m_fontTemplate, *printer), *printer);
    estimate = static_cast<int>(std::min<std::int64_t>(
        PageEstimate(*lineCount, page.printableHeight, page.lineHeight), 1 << 30));
  } else {
    printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  }
  if (!target.RunPrintDialog(*printer, estimate > 0 ? 1 : 0, estimate, m_view)) {
    return AlarmPrintOutcome::Cancelled;
  }

  // The page is measured again on the printer the dialog left, which may be another one than the
  // default: its lines must fit its own page.
  const QFont printFont = MakePrintFont(m_fontTemplate, *printer);
  const PrinterPage page = MeasurePage(printFont, *printer);
  const PageRange chosen =
      ChosenPages(*printer, PageEstimate(*lineCount, page.printableHeight, page.lineHeight));
  if (chosen.first >= chosen.end) return AlarmPrintOutcome::NothingToPrint;

  ExportLineFile file;
  if (!file.Open(exportFile)) return AlarmPrintOutcome::ExportUnreadable;
  QPainter painter;
  if (!painter.begin(printer.get())) {
    platform::ShowOwnedMessageBox(m_view, kNoContextMessage, kKestrixTitle, platform::kBoxOk);
    return AlarmPrintOutcome::NoPrinterContext;
  }
  painter.setFont(printFont);
  // The layout rectangle is the view's client rectangle, its top-left corner at 0, 0.
  DrawPages(painter, *printer, page, chosen, *lineCount, file,
            m_view ? m_view->rect() : QRect(0, 0, 1, 1));
  painter.end();
  return AlarmPrintOutcome::Printed;
}
