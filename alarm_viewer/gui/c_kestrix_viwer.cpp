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
#include <QTimer>
#include <QWheelEvent>

#include "alarm_viewer/core/cell_text.h"
#include "alarm_viewer/core/viewer_session.h"
#include "alarm_viewer/core/weekday_table.h"
#include "alarm_viewer/gui/alarm_list_actions.h"
#include "alarm_viewer/gui/alarm_list_widget.h"
#include "alarm_viewer/gui/alarm_print_job.h"
#include "alarm_viewer/gui/c_level_filter_dlg.h"
#include "alarm_viewer/gui/c_unit_filter_dlg.h"
#include "alarm_viewer/gui/kestrix_title.h"
#include "alarm_viewer/gui/label_font.h"
#include "alarm_viewer/gui/pager_scroll_action.h"
#include "alarm_viewer/gui/viewer_templates.h"
#include "platform/local_clock.h"
#include "platform/mul_div.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/print_target.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/template_control.h"

namespace {

// The columns' widths are pixels of a font whose average character is this wide (the default
// sans-serif font on a 96-dpi screen); a wider font widens them in proportion, never narrows them.
constexpr int kColumnFontCharWidth = 7;

int ColumnWidth(int width, const QFont& font) {
  const int charWidth = platform::MeasureDialogBaseUnits(font).averageCharWidth;
  return std::max(width, platform::MulDiv(width, charWidth, kColumnFontCharWidth));
}

struct ListColumn {
  const char* heading;
  // Passed to setColumnWidth as it stands, so in pixels, not in dialog units like the form's size.
  int width;
};
constexpr ListColumn kListColumns[] = {
    {"Time", 65}, {"Unit", 77}, {"Alarm", 235}, {"Element", 100}};
constexpr int kAlarmColumn = 2;

// What of the form moves or grows when the window is larger than the template; the others stay.
struct ControlAnchor {
  int id;
  FormAnchor anchor;
};
constexpr ControlAnchor kControlAnchors[] = {
    {form_control::kList, FormAnchor::Grows},
    {form_control::kPager, FormAnchor::RightEdgeGrows},
    {form_control::kCountLabel, FormAnchor::FollowsBottom},
    {form_control::kPrint, FormAnchor::FollowsBottom},
    {form_control::kRefresh, FormAnchor::FollowsBottom},
    {form_control::kExit, FormAnchor::FollowsBottom},
};

// Latin-1 turns each byte into one character, so no byte of a log line can fail to decode. The
// length is passed along because a string_view need not end in a zero byte.
QString FromLog(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The info label's caption separates its lines with CR LF; a label breaks at the LF alone.
QString LabelText(std::string_view text) {
  return FromLog(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Keys that neither page nor move the selection become Other, for which PagerKeyScrollCode gives
// -1.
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

FormRect ToFormRect(const QRect& rect) {
  return {rect.x(), rect.y(), rect.width(), rect.height()};
}

QRect ToQRect(const FormRect& rect) {
  return {rect.x, rect.y, rect.width, rect.height};
}

}  // namespace

CKestrixViwer::CKestrixViwer(QWidget* parent, ViewerSession& session)
    : QScrollArea(parent), m_session(session), m_printJob(std::make_unique<AlarmPrintJob>(this)) {
  BuildForm();
  OnInitialUpdate();
  KeepTemplatePlaces();
}

// Defined here because the unique_ptr needs the complete AlarmPrintJob type to delete it.
CKestrixViwer::~CKestrixViwer() = default;

void CKestrixViwer::BuildForm() {
  m_form = new QWidget;
  const platform::DialogBaseUnits units = platform::SetUpTemplateForm(m_form, kFormTemplate);
  // The form's static texts are plain labels, in the label font that OnInitialUpdate gives them;
  // the list paints its selected row across its whole width.
  const auto makePlainLabels = [](const platform::DialogControl& control,
                                  const platform::ControlContext& context) -> QWidget* {
    if (control.id == form_control::kList) return new AlarmListWidget(context.parent);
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
  // Shown where a large font makes the form larger than the frame.
  platform::SetSpokenName(verticalScrollBar(), QStringLiteral("Scroll form vertically"));
  platform::SetSpokenName(horizontalScrollBar(), QStringLiteral("Scroll form horizontally"));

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
  m_listActions = new AlarmListActions(m_list, m_session);

  setWidget(m_form);
  setWidgetResizable(false);
  setFrameShape(QFrame::NoFrame);

  connect(m_dayBox, &QComboBox::activated, this, &CKestrixViwer::OnDayActivated);
  connect(clearFilters, &QPushButton::clicked, this, [this] { m_session.ClearFilters(); });
  connect(setAlarmFilter, &QPushButton::clicked, this, &CKestrixViwer::OnSetAlarmFilter);
  connect(setUnitFilter, &QPushButton::clicked, this, &CKestrixViwer::OnSetUnitFilter);
  connect(m_pager, &QScrollBar::actionTriggered, this, &CKestrixViwer::OnPagerAction);
  connect(m_pager, &QScrollBar::sliderReleased, this, &CKestrixViwer::OnPagerReleased);
  // A row's change of state (the operator's selection) or of text (a page filled, whatever
  // filled it) is the list's item-change notification: the scroll bar follows the category that
  // the page now shows, whose count may have changed under an unchanged page size.
  const auto itemChanged = [this] { m_session.ListItemChanged(); };
  connect(m_list, &QTableWidget::itemSelectionChanged, this, itemChanged);
  connect(m_list->model(), &QAbstractItemModel::rowsInserted, this, itemChanged);
  connect(print, &QPushButton::clicked, this, &CKestrixViwer::OnPrint);
  connect(refresh, &QPushButton::clicked, this, [this] { m_session.Refresh(); });
  connect(exit, &QPushButton::clicked, this, [this] { window()->close(); });
}

void CKestrixViwer::OnInitialUpdate() {
  m_labelFont = MakeLabelFont();
  for (QLabel* label : {m_infoLabel, m_countLabel, m_dateLabel}) label->setFont(m_labelFont);
  for (int column = 0; column < static_cast<int>(std::size(kListColumns)); ++column) {
    m_list->setHorizontalHeaderItem(
        column, new QTableWidgetItem(QString::fromLatin1(kListColumns[column].heading)));
    m_list->setColumnWidth(column, ColumnWidth(kListColumns[column].width, m_list->font()));
  }
  for (int day = 0; day < kWeekdayCount; ++day)
    m_dayBox->insertItem(day, FromLog(WeekdayEntry(day).name));
  ShowCaption(m_session.Caption());
  // The form's first tab stop has the focus, as the platform's dialog manager gives it.
  m_dayBox->setFocus();
}

void CKestrixViwer::KeepTemplatePlaces() {
  m_templateSize = m_form->size();
  m_stretchOrigin = m_templateSize;
  for (const ControlAnchor& anchor : kControlAnchors) {
    auto* control =
        m_form->findChild<QWidget*>(platform::ControlName(anchor.id), Qt::FindDirectChildrenOnly);
    if (control != nullptr)
      m_stretched.push_back({control, ToFormRect(control->geometry()), anchor.anchor});
  }
}

void CKestrixViwer::SetStretchOrigin(QSize room) {
  m_stretchOrigin = room.expandedTo(m_templateSize);
  StretchForm();
}

void CKestrixViwer::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  StretchForm();
}

void CKestrixViwer::StretchForm() {
  if (m_templateSize.isEmpty()) return;
  const FormGrowth growth =
      GrowthFor(width(), height(), m_stretchOrigin.width(), m_stretchOrigin.height());
  m_form->setFixedSize(m_templateSize + QSize(growth.width, growth.height));
  for (const StretchedControl& stretched : m_stretched)
    stretched.control->setGeometry(
        ToQRect(StretchedRect(stretched.templateRect, stretched.anchor, growth)));
  if (growth.width != m_alarmColumnGrowth) {
    m_list->setColumnWidth(kAlarmColumn, std::max(0, m_list->columnWidth(kAlarmColumn) +
                                                         growth.width - m_alarmColumnGrowth));
    m_alarmColumnGrowth = growth.width;
  }
  m_session.ListResized();
}

void CKestrixViwer::ListViewportResized() {
  // A horizontal scroll bar that comes or goes changes the rows that fit; one refill for a burst.
  if (m_resizePending) return;
  m_resizePending = true;
  QTimer::singleShot(0, this, [this] {
    m_resizePending = false;
    m_session.ListResized();
  });
}

void CKestrixViwer::SelectDayEntry(int weekday) {
  m_dayBox->setCurrentIndex(weekday);
}

// Removing the rows also deletes their items; the columns and headings stay.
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
  int height = m_list->viewport()->height();
  // Columns wider than the list bring a horizontal scroll bar, which would cover the last row.
  QScrollBar* across = m_list->horizontalScrollBar();
  if (!across->isVisible() && m_list->horizontalHeader()->length() > m_list->viewport()->width())
    height -= across->sizeHint().height();
  return std::max(0, height) / ListRowHeight();
}

void CKestrixViwer::ShowScrollBar(bool visible) {
  m_pager->setVisible(visible);
}

void CKestrixViwer::SetScrollRange(std::int64_t maximum) {
  m_pager->setRange(0, static_cast<int>(maximum));
  // A thumb as long as a page of the list.
  m_pager->setPageStep(static_cast<int>(std::max<std::int64_t>(1, m_session.State().page.p)));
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

// Qt stacks override cursors, so each call needs its own EndWaitCursor; without it the wait cursor
// would stay over the whole application.
void CKestrixViwer::BeginWaitCursor() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CKestrixViwer::EndWaitCursor() {
  QApplication::restoreOverrideCursor();
}

void CKestrixViwer::ShowReadStatus(std::string_view text) {
  // Paths are the file system's bytes; the system's messages are UTF-8.
  emit ReadStatusShown(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void CKestrixViwer::OnPagerAction(int action) {
  const int code = ScrollCodeOfSliderAction(action);
  // The thumb follows the mouse; the page moves when it is released.
  if (code == kScrollThumbTrack) return;
  m_session.Scroll(code, 0);
}

void CKestrixViwer::OnPagerReleased() {
  m_session.Scroll(kScrollThumbPosition, m_pager->sliderPosition());
}

bool CKestrixViwer::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Wheel && (watched == m_pager || watched == m_list->viewport())) {
    m_session.Wheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
    return true;
  }
  if (watched == m_list->viewport()) {
    if (event->type() == QEvent::Resize) ListViewportResized();
    if (m_listActions->OnViewportEvent(event)) return true;
  }
  if (watched == m_list && event->type() == QEvent::KeyPress)
    return OnListKeyPress(*static_cast<QKeyEvent*>(event));
  return QScrollArea::eventFilter(watched, event);
}

bool CKestrixViwer::OnListKeyPress(const QKeyEvent& event) {
  if (m_listActions->OnKey(event)) return true;
  const PagerKey key = PagerKeyOf(event.key());
  const QModelIndexList selected = m_list->selectionModel()->selectedRows();
  const std::int64_t selectedRow = selected.isEmpty() ? -1 : selected.front().row();
  if (!m_session.ListKey(key, selectedRow)) return false;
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
  // A code without a matching slider action leaves the form where it is.
  if (action != QAbstractSlider::SliderNoAction) verticalScrollBar()->triggerAction(action);
}

void CKestrixViwer::OnDayActivated(int index) {
  m_session.ChooseDay(index, CurrentYear());
}

void CKestrixViwer::OnSetAlarmFilter() {
  CLevelFilterDlg dialog(this, m_session.Flags());
  if (dialog.exec() != QDialog::Accepted) return;
  m_session.ApplyLevelFilter();
}

void CKestrixViwer::OnSetUnitFilter() {
  // The list would be a second request on the connection that the read is waiting on.
  if (m_session.Busy()) return;
  CUnitFilterDlg dialog(this, m_session);
  if (dialog.exec() != QDialog::Accepted) return;
  m_session.ChooseUnit(dialog.ChosenName());
}

void CKestrixViwer::OnPrint() {
  // A read under way has emptied the store: printing now would print nothing of the day.
  if (m_session.Busy()) return;
  const std::string exportFile = m_session.ExportFileName();
  if (!m_session.ExportSelected()) {
    platform::ShowOwnedMessageBox(this, "Could not write the export file " + exportFile + ".",
                                  kKestrixTitle, platform::kBoxOk | platform::kBoxIconError);
    return;
  }
  const std::unique_ptr<platform::PrintTarget> target = platform::MakePrintTarget();
  m_printJob->Run(*target, exportFile);
}
