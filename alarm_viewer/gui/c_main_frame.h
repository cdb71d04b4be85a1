#pragma once
// CMainFrame: the viewer's main window and the owner of its state for the whole run (read state,
// unit filter, level flags, category store, page). It is the program's PmEventHandler and its
// NmErrorHandler: the constructor registers it with the process manager (program 26) and as the
// network manager's error callback before the window is set up, so it must outlive all library
// use (the program keeps it until it ends).
//
// A read waits for the network manager with the message loop running; a close asked for meanwhile
// (the window's close, Exit, wm_CloseNow) takes effect when the read has ended, so the state is
// never torn down under it.

#include <QMainWindow>
#include <ctime>
#include <string>
#include <vector>

#include "alarm_viewer/core/nm_alarm_log_settings.h"
#include "alarm_viewer/core/viewer_state.h"
#include "alarm_viewer/gui/kestrix_title.h"
#include "runtime/event_interfaces.h"
#include "runtime/nm_client.h"

class CKestrixViwer;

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
  ViewerState& State() { return m_state; }
  AlarmLogSettings& Settings() { return m_settings; }

  // Runs one operator action on the state; a close asked for during it is carried out after it
  // when no read is under way any more.
  template <typename Action>
  void RunAction(Action&& action) {
    action();
    CloseIfAsked();
  }
  // Whether a read (or the unit list, which shares the one connection) waits for the network
  // manager; actions that would start another request meanwhile are refused by the view.
  bool NetworkBusy() const { return m_state.reading; }
  // The unit list for the unit dialog, from cursor 0, each name handed to `addName` as it comes
  // (false from it ends the list). Only while NetworkBusy() is false; a read asked for meanwhile
  // runs once the list is complete.
  template <typename AddName>
  void ListUnitNames(AddName&& addName);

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

 private:
  void CloseIfAsked();
  void FinishUnitList();
  void ShowErrorBox(const char* format, int code);

  ViewerState m_state;
  NmAlarmLogSettings m_settings;
  CKestrixViwer* m_view = nullptr;
  bool m_closeAsked = false;
};

template <typename AddName>
void CMainFrame::ListUnitNames(AddName&& addName) {
  m_state.reading = true;
  std::int32_t cursor = 0;
  char name[kUnitNameCapacity] = {};
  for (std::size_t count = 0; count < kUnitListLimit; ++count) {
    std::int32_t next = 0;
    if (!ListUnits(cursor, &next, name)) break;
    if (!addName(std::string(name))) break;
    cursor = next;
  }
  FinishUnitList();
}
