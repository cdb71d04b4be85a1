#pragma once
// Kestrix's print job: prints the whole export file that the Print button has just appended to
// (ExportSelection), line by line in the fixed-pitch print font, through the platform's default
// printer and print dialog.
//
// The view makes one AlarmPrintJob when it is made (the print font's template lives as long as the
// view) and calls Run after every successful export. Run is synchronous and leaves nothing behind:
// the print font exists only inside it. Boxes are owned by the view and captioned "Kestrix".
//
// The page range offered by the dialog is the number of pages the job really draws: the export's
// lines are counted and measured with the print font, a page holds only lines that fit whole, so
// no line is lost and no page is blank. An export without lines draws no page at all.

#include <QFont>
#include <string>

class QWidget;

namespace platform {
class PrintTarget;
}

enum class AlarmPrintOutcome {
  Printed,           // the pages the dialog chose were drawn
  NothingToPrint,    // the export holds no line; no page was drawn
  Cancelled,         // the print dialog was cancelled
  NoPrinterContext,  // "Could not create printer DC" was shown
  ExportUnreadable,  // the export file could not be opened; nothing was drawn
};

class AlarmPrintJob {
 public:
  // `view` owns the boxes and the dialog; it must outlive the job.
  explicit AlarmPrintJob(QWidget* view);

  // The estimate on the default printer (none without one: the dialog decides), the print dialog
  // with the page range 1..estimate, then the chosen pages of `exportFile`.
  AlarmPrintOutcome Run(platform::PrintTarget& target, const std::string& exportFile);

 private:
  QWidget* m_view;
  QFont m_fontTemplate;
};
