#include "alarm_viewer/gui/c_kestrix_viwer.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QWheelEvent>

#include "alarm_viewer/core/alarm_export.h"
#include "alarm_viewer/core/alarm_log_read.h"
#include "alarm_viewer/core/category_selection.h"
#include "alarm_viewer/core/cell_text.h"
#include "alarm_viewer/core/filter_operations.h"
#include "alarm_viewer/core/weekday_table.h"
#include "alarm_viewer/gui/alarm_print_job.h"
#include "alarm_viewer/gui/c_level_filter_dlg.h"
#include "alarm_viewer/gui/c_main_frame.h"
#include "alarm_viewer/gui/c_unit_filter_dlg.h"
#include "alarm_viewer/gui/label_font.h"
#include "alarm_viewer/gui/pager_scroll_action.h"
#include "alarm_viewer/gui/viewer_templates.h"
#include "platform/local_clock.h"
#include "platform/qt/print_target.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/template_control.h"

namespace {

struct ListColumn {
  const char* heading;
  int width;
};
constexpr ListColumn kListColumns[] = {
    {"Time", 65}, {"Unit", 77}, {"Alarm", 235}, {"Element", 100}};

// A wheel notch scrolls as many lines as the original platform's default does.
constexpr int kWheelLines = 3;
// The wheel's delta of one notch.
constexpr int kWheelNotch = 120;

QString FromLog(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The info label's caption separates its lines with CR LF; a label breaks at the LF alone.
QString LabelText(std::string_view text) {
  return FromLog(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

PagerKey PagerKeyOf(int key) {
  switch (key) {
    case Qt::Key_PageUp:
      return PagerKey::PageUp;
    case Qt::Key_PageDown:
      return PagerKey::PageDown;
    case Qt::Key_Home:
      return PagerKey::Home;
    case Qt::Key_End:
      return PagerKey::End;
    case Qt::Key_Up:
      return PagerKey::Up;
    case Qt::Key_Down:
      return PagerKey::Down;
    default:
      return PagerKey::Other;
  }
}

int CurrentYear() {
  return platform::SystemLocalClock().Now().tm_year + 1900;
}

}  // namespace

CKestrixViwer::CKestrixViwer(CMainFrame* frame)
    : QScrollArea(frame), m_frame(frame), m_printJob(std::make_unique<AlarmPrintJob>(this)) {
  BuildForm();
  OnInitialUpdate();
}

CKestrixViwer::~CKestrixViwer() = default;

void CKestrixViwer::BuildForm() {
  m_form = new QWidget;
  const platform::DialogBaseUnits units = platform::SetUpTemplateForm(m_form, kFormTemplate);
  // The form's static texts are plain labels, in the label font that OnInitialUpdate gives them.
  const auto makePlainLabels = [](const platform::DialogControl& control,
                                  const platform::ControlContext& context) -> QWidget* {
    if (control.kind != platform::ControlKind::StaticText) return nullptr;
    auto* label = new QLabel(QString::fromLatin1(control.caption), context.parent);
    if (control.Has(platform::style::kBorder)) {
      label->setFrameStyle(QFrame::Box | QFrame::Plain);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    return label;
  };
  platform::CreateTemplateControls(m_form, kFormTemplate, units, makePlainLabels);

  using platform::FindControlAs;
  QWidget* form = m_form;
  m_dateLabel = FindControlAs<QLabel>(form, form_control::kDateLabel);
  m_dayBox = FindControlAs<QComboBox>(form, form_control::kDayBox);
  auto* clearFilters = FindControlAs<QPushButton>(form, form_control::kClearFilters);
  auto* setAlarmFilter = FindControlAs<QPushButton>(form, form_control::kSetAlarmFilter);
  auto* setUnitFilter = FindControlAs<QPushButton>(form, form_control::kSetUnitFilter);
  m_infoLabel = FindControlAs<QLabel>(form, form_control::kInfoLabel);
  m_list = FindControlAs<QTableWidget>(form, form_control::kList);
  m_pager = FindControlAs<QScrollBar>(form, form_control::kPager);
  m_countLabel = FindControlAs<QLabel>(form, form_control::kCountLabel);
  auto* print = FindControlAs<QPushButton>(form, form_control::kPrint);
  auto* refresh = FindControlAs<QPushButton>(form, form_control::kRefresh);
  auto* exit = FindControlAs<QPushButton>(form, form_control::kExit);

  m_countLabel->hide();
  // The screen shows no caption for these three; a screen reader says these names.
  platform::SetSpokenName(m_dayBox, QStringLiteral("Day"));
  platform::SetSpokenName(m_list, QStringLiteral("Alarms"));
  platform::SetSpokenName(m_pager, QStringLiteral("Page"));

  m_list->setColumnCount(static_cast<int>(std::size(kListColumns)));
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_list->setShowGrid(false);
  m_list->setWordWrap(false);
  m_list->setCornerButtonEnabled(false);
  // Tab moves on to the next control; the arrow keys move in the list.
  m_list->setTabKeyNavigation(false);
  // The pager is the only way through the records: the list never holds more than it shows.
  m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_list->verticalHeader()->hide();
  m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  m_list->verticalHeader()->setMinimumSectionSize(1);
  m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 4);
  m_list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  m_list->horizontalHeader()->setHighlightSections(false);
  m_list->horizontalHeader()->setStretchLastSection(false);
  m_list->installEventFilter(this);
  m_list->viewport()->installEventFilter(this);
  m_pager->installEventFilter(this);

  setWidget(m_form);
  setWidgetResizable(false);
  setFrameShape(QFrame::NoFrame);

  connect(m_dayBox, &QComboBox::activated, this, &CKestrixViwer::OnDayActivated);
  connect(clearFilters, &QPushButton::clicked, this, [this] {
    m_frame->RunAction([this] { ClearFilters(m_frame->State(), m_frame->Settings(), *this); });
  });
  connect(setAlarmFilter, &QPushButton::clicked, this, &CKestrixViwer::OnSetAlarmFilter);
  connect(setUnitFilter, &QPushButton::clicked, this, &CKestrixViwer::OnSetUnitFilter);
  connect(m_pager, &QScrollBar::actionTriggered, this, &CKestrixViwer::OnPagerAction);
  connect(m_pager, &QScrollBar::sliderReleased, this, &CKestrixViwer::OnPagerReleased);
  // A row's change of state (the operator's selection) or of text (a page filled, whatever
  // filled it) is the list's item-change notification: the scroll bar follows the category that
  // the page now shows, whose count may have changed under an unchanged page size.
  const auto itemChanged = [this] { OnListItemChanged(m_frame->State(), *this); };
  connect(m_list, &QTableWidget::itemSelectionChanged, this, itemChanged);
  connect(m_list->model(), &QAbstractItemModel::rowsInserted, this, itemChanged);
  connect(print, &QPushButton::clicked, this, &CKestrixViwer::OnPrint);
  connect(refresh, &QPushButton::clicked, this, [this] {
    m_frame->RunAction([this] { ReadLog(m_frame->State(), m_frame->Settings(), *this); });
  });
  connect(exit, &QPushButton::clicked, m_frame, &CMainFrame::close);
}

void CKestrixViwer::OnInitialUpdate() {
  m_labelFont = MakeLabelFont();
  for (QLabel* label : {m_infoLabel, m_countLabel, m_dateLabel}) label->setFont(m_labelFont);
  for (int column = 0; column < static_cast<int>(std::size(kListColumns)); ++column) {
    m_list->setHorizontalHeaderItem(
        column, new QTableWidgetItem(QString::fromLatin1(kListColumns[column].heading)));
    m_list->setColumnWidth(column, kListColumns[column].width);
  }
  for (int day = 0; day < kWeekdayCount; ++day)
    m_dayBox->insertItem(day, FromLog(WeekdayEntry(day).name));
  const ViewerState& state = m_frame->State();
  ShowCaption(FilterCaption(state.flags, state.unitFilter));
  // The form's first tab stop has the focus, as the platform's dialog manager gives it.
  m_dayBox->setFocus();
}

void CKestrixViwer::SelectDayEntry(int weekday) {
  m_dayBox->setCurrentIndex(weekday);
}

void CKestrixViwer::ClearList() {
  m_list->setRowCount(0);
}

void CKestrixViwer::AddRow(std::int64_t row, const AlarmRecord& record) {
  const int at = static_cast<int>(row);
  m_list->insertRow(at);
  const std::string_view fields[] = {record.time, record.unit, record.text, record.element};
  QString spoken;
  for (int column = 0; column < static_cast<int>(std::size(fields)); ++column) {
    const QString text = FromLog(CellText(fields[column]));
    m_list->setItem(at, column, new QTableWidgetItem(text));
    if (column > 0) spoken += QStringLiteral(", ");
    spoken += QString::fromLatin1(kListColumns[column].heading) + u' ' + text;
  }
  // The row's first cell, which has the focus as the row is selected, reads the whole row.
  m_list->item(at, 0)->setData(Qt::AccessibleTextRole, spoken);
}

int CKestrixViwer::ListRowHeight() const {
  return m_list->verticalHeader()->defaultSectionSize();
}

std::int64_t CKestrixViwer::RowsPerPage() {
  return m_list->viewport()->height() / ListRowHeight();
}

void CKestrixViwer::ShowScrollBar(bool visible) {
  m_pager->setVisible(visible);
}

void CKestrixViwer::SetScrollRange(std::int64_t maximum) {
  m_pager->setRange(0, static_cast<int>(maximum));
  // A thumb as long as a page of the list.
  m_pager->setPageStep(static_cast<int>(std::max<std::int64_t>(1, m_frame->State().page.p)));
}

void CKestrixViwer::SetScrollThumb(std::int64_t position) {
  m_pager->setValue(static_cast<int>(position));
}

void CKestrixViwer::ShowCountLabel(std::string_view text) {
  m_countLabel->setText(FromLog(text));
  m_countLabel->show();
}

void CKestrixViwer::ShowDateLabel(std::string_view text) {
  m_dateLabel->setText(FromLog(text));
}

void CKestrixViwer::ShowCaption(std::string_view text) {
  m_infoLabel->setText(LabelText(text));
}

void CKestrixViwer::BeginWaitCursor() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CKestrixViwer::EndWaitCursor() {
  QApplication::restoreOverrideCursor();
}

void CKestrixViwer::OnPagerAction(int action) {
  const int code = ScrollCodeOfSliderAction(action);
  // The thumb follows the mouse; the page moves when it is released.
  if (code == kScrollThumbTrack) return;
  m_frame->RunAction([&] { ScrollListPage(m_frame->State(), *this, code, 0); });
}

void CKestrixViwer::OnPagerReleased() {
  const int position = m_pager->sliderPosition();
  m_frame->RunAction(
      [&] { ScrollListPage(m_frame->State(), *this, kScrollThumbPosition, position); });
}

bool CKestrixViwer::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Wheel && (watched == m_pager || watched == m_list->viewport())) {
    // Small steps (a touchpad's) add up to whole notches.
    m_wheelDelta += static_cast<QWheelEvent*>(event)->angleDelta().y();
    const int steps = m_wheelDelta / kWheelNotch;
    m_wheelDelta -= steps * kWheelNotch;
    const int code = steps > 0 ? kScrollLineUp : kScrollLineDown;
    for (int line = 0; line < std::abs(steps) * kWheelLines; ++line)
      m_frame->RunAction([&] { ScrollListPage(m_frame->State(), *this, code, 0); });
    return true;
  }
  if (watched == m_list && event->type() == QEvent::KeyPress)
    return OnListKeyPress(static_cast<QKeyEvent*>(event)->key());
  return QScrollArea::eventFilter(watched, event);
}

bool CKestrixViwer::OnListKeyPress(int qtKey) {
  const PagerKey key = PagerKeyOf(qtKey);
  const QModelIndexList selected = m_list->selectionModel()->selectedRows();
  const std::int64_t selectedRow = selected.isEmpty() ? -1 : selected.front().row();
  bool scrolled = false;
  m_frame->RunAction([&] { scrolled = OnListKey(m_frame->State(), *this, key, selectedRow); });
  if (!scrolled) return false;
  const bool arrow = key == PagerKey::Up || key == PagerKey::Down;
  const int code =
      arrow ? (key == PagerKey::Up ? kScrollLineUp : kScrollLineDown) : PagerKeyScrollCode(key);
  ScrollFormForKey(code);
  // The selection stays on the edge row it was on, now showing the next record.
  if (arrow && m_list->rowCount() > 0) {
    const int row = key == PagerKey::Up ? 0 : m_list->rowCount() - 1;
    m_list->setCurrentCell(row, 0);
  }
  return true;
}

void CKestrixViwer::ScrollFormForKey(int code) {
  // Sent by a key, the notification also scrolls the form when the window does not show all of it.
  const QAbstractSlider::SliderAction action = SliderActionOfScrollCode(code);
  if (action != QAbstractSlider::SliderNoAction) verticalScrollBar()->triggerAction(action);
}

void CKestrixViwer::OnDayActivated(int index) {
  m_frame->RunAction(
      [&] { SelectDay(m_frame->State(), index, CurrentYear(), m_frame->Settings(), *this); });
}

void CKestrixViwer::OnSetAlarmFilter() {
  CLevelFilterDlg dialog(this, m_frame->State().flags);
  if (dialog.exec() != QDialog::Accepted) return;
  m_frame->RunAction([this] { ApplyLevelFilter(m_frame->State(), *this); });
}

void CKestrixViwer::OnSetUnitFilter() {
  // The list would be a second request on the connection that the read is waiting on.
  if (m_frame->NetworkBusy()) return;
  CUnitFilterDlg dialog(this, *m_frame);
  if (dialog.exec() != QDialog::Accepted) return;
  const std::string name = dialog.ChosenName();
  m_frame->RunAction([&] { SetUnitFilter(m_frame->State(), name, m_frame->Settings(), *this); });
}

void CKestrixViwer::OnPrint() {
  // A read under way has emptied the store: printing now would print nothing of the day.
  if (m_frame->NetworkBusy()) return;
  const ViewerState& state = m_frame->State();
  const std::string exportFile(SelectCategory(state.flags).exportFile);
  if (!ExportSelection(state.store, state.flags)) {
    platform::ShowOwnedMessageBox(this, "Could not write the export file " + exportFile + ".",
                                  kKestrixTitle, platform::kBoxOk | platform::kBoxIconError);
    return;
  }
  const std::unique_ptr<platform::PrintTarget> target = platform::MakePrintTarget();
  m_printJob->Run(*target, exportFile);
}
