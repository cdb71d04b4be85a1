#pragma once
// AlarmListActions: what the operator does with the list's rows besides paging them: the context
// menu (right button, Shift+F10, the Menu key) with its entries' shortcuts, copying the selected
// row as its raw log line, the box that shows a whole alarm (also on a double click), and the
// tooltip of a row whose alarm text the list cuts. The menu and the shortcuts come from one table
// of entries, so that a later entry is one more row of it. None of the shortcuts is Alt+P, Alt+R or
// Alt+E, which the form's buttons hold.
//
// The list and the session must outlive this object; the records come from the session.

#include <QKeySequence>
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "alarm_viewer/core/alarm_record.h"

class AlarmDetailBox;
class QKeyEvent;
class QMenu;
class QTableWidget;
class ViewerSession;

class AlarmListActions : public QObject {
  Q_OBJECT

 public:
  struct Entry {
    QString name;  // the menu action's object name
    QString text;
    QKeySequence shortcut;
    std::function<void()> run;
    // Whether the entry can run now (the menu greys it otherwise); always when empty.
    std::function<bool()> enabled;
  };

  AlarmListActions(QTableWidget* list, ViewerSession& session);

  // Appends an entry to the menu and its shortcut to the list's keys.
  void AddEntry(Entry entry);
  const std::vector<Entry>& Entries() const { return m_entries; }

  // A key pressed in the list: true when it ran an entry or opened the menu.
  bool OnKey(const QKeyEvent& event);
  // An event of the list's viewport: true for the tooltip and the context menu it handled.
  bool OnViewportEvent(QEvent* event);

  void CopySelectedRow();
  void ShowSelectedAlarm();
  void ShowAlarm(int row);
  // The menu at `globalPosition`, as the right button or a key opens it; runs until it closes.
  void OpenMenu(const QPoint& globalPosition);
  // The box, once an alarm has been shown; null before.
  AlarmDetailBox* DetailBox() const { return m_detailBox; }

 private:
  std::optional<AlarmRecord> SelectedRecord() const;
  int SelectedRow() const;
  bool AlarmTextCut(int row) const;

  QTableWidget* m_list;
  ViewerSession& m_session;
  std::vector<Entry> m_entries;
  AlarmDetailBox* m_detailBox = nullptr;
};
