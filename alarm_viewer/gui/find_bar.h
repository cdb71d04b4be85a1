#pragma once
// FindBar: the find bar under the form, in the frame's status line's place while it is open: the
// query, its options (match case, regular expression) and the text filter ("Only matching"), each
// with a shortcut, and what the session says of the query ("match k of n" in the text's colour,
// "no match" and a bad pattern's message in red, the count's progress once it runs past 200 ms).
// It forwards the operator's actions to the session and keeps no rule of its own.
//
// Typing searches after a short pause; Enter and F3 go to the next match, Shift+Enter and
// Shift+F3 to the previous; Escape closes the bar (the frame gives the focus back to the list).

#include <QWidget>
#include <functional>

#include "alarm_viewer/core/find_status.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTimer;
class ViewerSession;

class FindBar : public QWidget, public FindDisplay {
  Q_OBJECT

 public:
  // selectedRow gives the list's selected page row (-1 for none) when the session needs it.
  FindBar(QWidget* parent, ViewerSession& session, std::function<std::int64_t()> selectedRow);

  // Shows the bar with the query selected and the focus in it.
  void Open();
  void Next();
  void Previous();
  QLineEdit* Query() const { return m_query; }
  QLabel* StatusLabel() const { return m_status; }

  // FindDisplay
  void ShowFindStatus(const FindStatus& status) override;

 signals:
  // Escape or the close button: the bar has been hidden.
  void Closed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Search();
  void ShowProgress();

  ViewerSession& m_session;
  std::function<std::int64_t()> m_selectedRow;
  QLineEdit* m_query;
  QCheckBox* m_matchCase;
  QCheckBox* m_regularExpression;
  QCheckBox* m_onlyMatching;
  QLabel* m_status;
  QProgressBar* m_progress;
  QTimer* m_pause;
  QTimer* m_progressTimer;
};
