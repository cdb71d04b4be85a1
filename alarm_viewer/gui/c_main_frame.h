#pragma once
// CMainFrame: the viewer's main window. It owns the session (the viewer's state and rules) and the
// settings it reads with, holds the form view and a status line under it, and is the program's
// PmEventHandler and its NmErrorHandler: the constructor registers it with the process manager
// (program 26) and as the network manager's error callback before the window is set up, so it
// must outlive all library use (the program keeps it until it ends).
//
// A close asked for during a read (the window's close, Exit, wm_CloseNow) is put off by the
// session until the read has ended, so the state is never torn down under it.

#include <QMainWindow>
#include <ctime>
#include <string>

#include "alarm_viewer/core/nm_alarm_log_settings.h"
#include "alarm_viewer/core/viewer_session.h"
#include "alarm_viewer/gui/kestrix_title.h"
#include "runtime/event_interfaces.h"
#include "runtime/nm_client.h"

class CKestrixViwer;
class QLabel;

// The program number under which the viewer registers with the process manager.
constexpr int kKestrixProgramNumber = 26;

class CMainFrame : public QMainWindow, public DefaultPmEventHandler, public NmErrorHandler {
  Q_OBJECT

 public:
  CMainFrame();
  ~CMainFrame() override;

  // The start-up read: the unit filter from the command line, its caption, the day and reference
  // year of `today` (local time), the day's file read.
  void StartUp(const std::string& unitParameter, const std::tm& today);

  CKestrixViwer* View() const { return m_view; }
  ViewerSession& Session() { return m_session; }
  ViewerState& State() { return m_session.State(); }
  QLabel* StatusLine() const { return m_statusLine; }

  // PmEventHandler: slots 0, 1, 2 and 6; the library's defaults for the others.
  void OnPmError(std::int32_t code) override;
  void OnCloseNow() override;
  void OnPmActivate() override;
  void OnShowUnit(const char* name) override;
  // NmErrorHandler
  void OnNmError(int code) override;

 signals:
  // The frame has closed; the program ends.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowErrorBox(const char* format, int code);
  void ShowStatus(const QString& text);

  NmAlarmLogSettings m_settings;
  ViewerSession m_session{m_settings};
  CKestrixViwer* m_view = nullptr;
  QLabel* m_statusLine = nullptr;
  QString m_statusText;
};
