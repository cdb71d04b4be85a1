/*
 * Turns the list's key presses and viewport events into actions on its rows. The constructor fills
 * the entry table, and both OnKey and OpenMenu walk it, so a shortcut and its menu item run the
 * same function under the same condition. A row number is a position on the shown page; copying,
 * showing and the tooltip take its record from the session, since a cell may hold less than the
 * whole text. The view's event filter hands events in and stops handling those answered with true.
 */
#include "alarm_viewer/gui/alarm_list_actions.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTableWidget>
#include <QToolTip>

#include "alarm_viewer/core/alarm_detail_text.h"
#include "alarm_viewer/core/viewer_session.h"
#include "alarm_viewer/gui/alarm_detail_box.h"

namespace {

constexpr int kAlarmColumn = 2;

QString FromLog(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

AlarmListActions::AlarmListActions(QTableWidget* list, ViewerSession& session)
    : QObject(list), m_list(list), m_session(session) {
  // Evaluated at each key press or menu opening, not here, so it follows the current selection.
  const auto hasRow = [this] { return SelectedRecord().has_value(); };
  AddEntry({QStringLiteral("copy"),
            QStringLiteral("&Copy"),
            QKeySequence::Copy,
            [this] { CopySelectedRow(); },
            hasRow,
            {}});
  AddEntry({QStringLiteral("show-alarm"),
            QStringLiteral("&Show Alarm"),
            QKeySequence(Qt::Key_Return),
            [this] { ShowSelectedAlarm(); },
            hasRow,
            {}});
  // As the Refresh button: asked for during a read, the day is read again once it has ended.
  AddEntry({QStringLiteral("refresh"),
            QStringLiteral("Re&fresh"),
            QKeySequence(Qt::Key_F5),
            [this] { m_session.Refresh(); },
            {},
            {}});
  connect(m_list, &QTableWidget::cellDoubleClicked, this, [this](int row) { ShowAlarm(row); });
}

void AlarmListActions::AddEntry(Entry entry) {
  m_entries.push_back(std::move(entry));
}

bool AlarmListActions::OnKey(const QKeyEvent& event) {
  const bool menuKey = event.key() == Qt::Key_Menu ||
                       (event.key() == Qt::Key_F10 && event.modifiers() == Qt::ShiftModifier);
  if (menuKey) {
    // With no row selected the rectangle stays invalid and the menu opens at the viewport's
    // top-left corner.
    const int row = SelectedRow();
    const QRect at = row >= 0 ? m_list->visualRect(m_list->model()->index(row, 0)) : QRect();
    OpenMenu(m_list->viewport()->mapToGlobal(at.isValid() ? at.bottomLeft() : QPoint(0, 0)));
    return true;
  }
  const QKeySequence pressed(event.keyCombination());
  for (const Entry& entry : m_entries) {
    // The modifiers are part of the comparison, so Shift+F5 does not refresh. A match is consumed
    // even when its entry is disabled: Return without a selected row goes no further.
    if (entry.shortcut.isEmpty() || pressed != entry.shortcut) continue;
    if (!entry.enabled || entry.enabled()) entry.run();
    return true;
  }
  return false;
}

bool AlarmListActions::OnViewportEvent(QEvent* event) {
  if (event->type() == QEvent::ContextMenu) {
    OpenMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
    return true;
  }
  if (event->type() != QEvent::ToolTip) return false;
  const auto* help = static_cast<QHelpEvent*>(event);
  const int row = m_list->rowAt(help->pos().y());
  const std::optional<AlarmRecord> record = m_session.PageRecord(row);
  // Hides a tip left from another row; returning true keeps the table from showing one of its own.
  if (!record || !AlarmTextCut(row)) {
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  // As rich text the tooltip breaks its lines instead of running off the screen.
  const QString text = FromLog(AlarmToolTipText(*record)).toHtmlEscaped();
  // The text is escaped because it goes between tags, where a "<" from the log would be read as
  // markup. The rectangle makes the tip vanish once the mouse leaves the alarm cell.
  QToolTip::showText(
      help->globalPos(),
      QStringLiteral("<p style=\"white-space:pre-wrap\">") + text + QStringLiteral("</p>"),
      m_list->viewport(), m_list->visualRect(m_list->model()->index(row, kAlarmColumn)));
  return true;
}

void AlarmListActions::CopySelectedRow() {
  const std::optional<AlarmRecord> record = SelectedRecord();
  if (record) QApplication::clipboard()->setText(FromLog(record->line));
}

void AlarmListActions::ShowSelectedAlarm() {
  ShowAlarm(SelectedRow());
}

void AlarmListActions::ShowAlarm(int row) {
  const std::optional<AlarmRecord> record = m_session.PageRecord(row);
  if (!record) return;
  // Made on first use: the window's start does without it.
  if (m_detailBox == nullptr) m_detailBox = new AlarmDetailBox(m_list);
  // The box gets its own copy of the text, so paging or a new read does not change what it shows.
  m_detailBox->ShowAlarm(AlarmDetailText(*record));
}

void AlarmListActions::OpenMenu(const QPoint& globalPosition) {
  QMenu menu(m_list);
  menu.setObjectName(QStringLiteral("list-menu"));
  for (const Entry& entry : m_entries) {
    QAction* action = menu.addAction(entry.text);
    action->setObjectName(entry.name);
    action->setShortcut(entry.shortcut);
    action->setEnabled(!entry.enabled || entry.enabled());
    if (entry.checked) {
      action->setCheckable(true);
      action->setChecked(entry.checked());
    }
    // The function is copied into the connection, so it does not depend on the entry staying in
    // place in m_entries, which may reallocate when an entry is added.
    connect(action, &QAction::triggered, this, [run = entry.run] { run(); });
  }
  menu.exec(globalPosition);
}

std::optional<AlarmRecord> AlarmListActions::SelectedRecord() const {
  return m_session.PageRecord(SelectedRow());
}

int AlarmListActions::SelectedRow() const {
  const QModelIndexList selected = m_list->selectionModel()->selectedRows();
  // -1 stands for no selection; callers pass it on to PageRecord and count on getting no record
  // back.
  return selected.isEmpty() ? -1 : selected.front().row();
}

bool AlarmListActions::AlarmTextCut(int row) const {
  const QTableWidgetItem* item = m_list->item(row, kAlarmColumn);
  const std::optional<AlarmRecord> record = m_session.PageRecord(row);
  if (item == nullptr || !record) return false;
  // A cell that holds less than the record's text (a very long one) is cut whatever its width.
  if (item->text().size() < static_cast<qsizetype>(record->text.size())) return true;
  // The padding that the item delegate leaves on each side of a cell's text. With a style margin
  // of 2 it is 3, so a 235-pixel column has room for 229: a text 230 wide counts as cut, one of
  // 229 does not.
  const int margin =
      m_list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_list) + 1;
  const int room = m_list->columnWidth(kAlarmColumn) - 2 * margin;
  return m_list->fontMetrics().horizontalAdvance(item->text()) > room;
}
