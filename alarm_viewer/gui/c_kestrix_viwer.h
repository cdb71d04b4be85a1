#pragma once
// CKestrixViwer: the viewer's form (template 131) and the session's display. It shows one page of
// the selected category in a list that never holds more rows than it shows whole, pages with its
// own scroll bar and the paging keys, and forwards the operator's actions (buttons, the day box,
// the scroll bar, keys, the list's menu) to the session. Only the signals of user actions are
// connected, so the program's own updates of a control run no handler.
//
// The form grows with the window: the list takes the extra room (more rows a page, a wider Alarm
// column) and what stands beside and under it moves with its edges; smaller than the template, the
// form scrolls.
//
// The session must outlive the view; the view changes no state but through it.

#include <QFont>
#include <QRect>
#include <QScrollArea>
#include <memory>
#include <vector>

#include "alarm_viewer/core/alarm_display.h"
#include "alarm_viewer/core/form_stretch.h"

class AlarmListActions;
class AlarmPrintJob;
class QComboBox;
class QLabel;
class QScrollBar;
class QTableWidget;
class ViewerSession;

class CKestrixViwer : public QScrollArea, public AlarmDisplay {
  Q_OBJECT

 public:
  CKestrixViwer(QWidget* parent, ViewerSession& session);
  ~CKestrixViwer() override;

  // AlarmDisplay
  void SelectDayEntry(int weekday) override;
  void ClearList() override;
  void AddRow(std::int64_t row, const AlarmRecord& record) override;
  std::int64_t RowsPerPage() override;
  void ShowScrollBar(bool visible) override;
  void SetScrollRange(std::int64_t maximum) override;
  void SetScrollThumb(std::int64_t position) override;
  void ShowCountLabel(std::string_view text) override;
  void ShowDateLabel(std::string_view text) override;
  void ShowCaption(std::string_view text) override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;
  void ShowReadStatus(std::string_view text) override;

  // The height of one list row in pixels; the list shows its height's whole rows.
  int ListRowHeight() const;
  QTableWidget* List() const { return m_list; }
  AlarmListActions* ListActions() const { return m_listActions; }
  // The room the view has at the frame's first size: the form grows by what the view has beyond
  // it (or beyond the template's size, where that is larger), so that the margins at that size
  // stay.
  void SetStretchOrigin(QSize room);
  QSize TemplateSize() const { return m_templateSize; }

 signals:
  // What the last read found, for the frame's status line.
  void ReadStatusShown(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct StretchedControl {
    QWidget* control;
    FormRect templateRect;
    FormAnchor anchor;
  };

  void BuildForm();
  void OnInitialUpdate();
  void KeepTemplatePlaces();
  void StretchForm();
  void ListViewportResized();
  void OnPagerAction(int action);
  void OnPagerReleased();
  bool OnListKeyPress(const QKeyEvent& event);
  void ScrollFormForKey(int code);
  void OnDayActivated(int index);
  void OnSetAlarmFilter();
  void OnSetUnitFilter();
  void OnPrint();

  ViewerSession& m_session;
  QWidget* m_form = nullptr;
  QLabel* m_dateLabel = nullptr;
  QComboBox* m_dayBox = nullptr;
  QLabel* m_infoLabel = nullptr;
  QTableWidget* m_list = nullptr;
  QScrollBar* m_pager = nullptr;
  QLabel* m_countLabel = nullptr;
  QFont m_labelFont;
  QSize m_templateSize;
  QSize m_stretchOrigin;
  std::vector<StretchedControl> m_stretched;
  // The Alarm column's share of the form's extra width, given to it at the last stretch.
  int m_alarmColumnGrowth = 0;
  bool m_resizePending = false;
  AlarmListActions* m_listActions = nullptr;
  std::unique_ptr<AlarmPrintJob> m_printJob;
};
