#pragma once
// CKestrixViwer: the viewer's form (template 131) and the display of the core. It shows one page
// of the selected category in a list that never holds more rows than it shows whole, pages with
// its own scroll bar and the paging keys, and turns the operator's actions (buttons, the day box,
// the scroll bar, keys) into the core's operations on the frame's state. Only the signals of user
// actions are connected, so the program's own updates of a control run no handler.
//
// Owned by its frame, which outlives every call; the frame's state is the only state it changes.

#include <QFont>
#include <QScrollArea>
#include <memory>

#include "alarm_viewer/core/alarm_display.h"
#include "alarm_viewer/core/alarm_pager.h"

class AlarmPrintJob;
class CMainFrame;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QTableWidget;

class CKestrixViwer : public QScrollArea, public AlarmDisplay {
  Q_OBJECT

 public:
  explicit CKestrixViwer(CMainFrame* frame);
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

  // The height of one list row in pixels; the list shows its height's whole rows.
  int ListRowHeight() const;
  QTableWidget* List() const { return m_list; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildForm();
  void OnInitialUpdate();
  void OnPagerAction(int action);
  void OnPagerReleased();
  bool OnListKeyPress(int key);
  void ScrollFormForKey(int code);
  void OnDayActivated(int index);
  void OnSetAlarmFilter();
  void OnSetUnitFilter();
  void OnPrint();

  CMainFrame* m_frame;
  QWidget* m_form = nullptr;
  QLabel* m_dateLabel = nullptr;
  QComboBox* m_dayBox = nullptr;
  QLabel* m_infoLabel = nullptr;
  QTableWidget* m_list = nullptr;
  QScrollBar* m_pager = nullptr;
  QLabel* m_countLabel = nullptr;
  QFont m_labelFont;
  // The wheel's delta not yet turned into lines.
  int m_wheelDelta = 0;
  std::unique_ptr<AlarmPrintJob> m_printJob;
};
