/*
 * Ties the process manager's and network manager's callbacks to the viewer's state and holds back
 * a close while that state is in use. Actions run through RunAction, which ends with CloseIfAsked.
 * While m_state.reading is set, closeEvent only notes the wish in m_closeAsked, and CloseIfAsked
 * repeats the close once the flag is clear.
 */
#include "alarm_viewer/gui/c_main_frame.h"

#include <QCloseEvent>
#include <cstdio>

#include "alarm_viewer/core/alarm_log_read.h"
#include "alarm_viewer/core/filter_operations.h"
#include "alarm_viewer/gui/c_kestrix_viwer.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/qt_window_front.h"
#include "runtime/pm_client.h"

namespace {

constexpr int kFrameWidth = 630;
constexpr int kFrameHeight = 570;
// Taken off the frame's height before the view is made.
constexpr int kClientHeightReduction = 70;

}  // namespace

CMainFrame::CMainFrame() {
  // Before anything of the window is set up, so that events and errors have their handler.
  PmRegister(kKestrixProgramNumber, nullptr, -1, -1, true, this);
  NmSetErrorHandler(this);

  setWindowTitle(QString::fromLatin1(kKestrixTitle));
  resize(kFrameWidth, kFrameHeight);
  // Leaves the window 630 by 500 pixels: 570 less 70.
  resize(width(), height() - kClientHeightReduction);
  m_view = new CKestrixViwer(this);
  setCentralWidget(m_view);
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::StartUp(const std::string& unitParameter, const std::tm& today) {
  RunAction([&] { StartViewer(m_state, unitParameter, today, m_settings, *m_view); });
}

void CMainFrame::OnPmError(std::int32_t code) {
  ShowErrorBox("Pm Error: error = %d", code);
}

void CMainFrame::OnNmError(int code) {
  ShowErrorBox("Nm Error: error = %d", code);
}

void CMainFrame::OnCloseNow() {
  close();
}

void CMainFrame::OnPmActivate() {}

void CMainFrame::OnShowUnit(const char* name) {
  platform::RestoreOrBringToFront(this);
  // A null name becomes the empty string, because building a std::string from a null pointer is
  // undefined.
  const std::string unit = name != nullptr ? name : "";
  RunAction([&] { ShowUnit(m_state, unit, m_settings, *m_view); });
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (m_state.reading) {
    m_closeAsked = true;
    event->ignore();
    return;
  }
  event->accept();
  emit Closed();
}

void CMainFrame::CloseIfAsked() {
  if (!m_closeAsked || m_state.reading) return;
  // Cleared before close(), so one request leads to one repeated close; closeEvent sets it again
  // if a read is under way by then.
  m_closeAsked = false;
  close();
}

void CMainFrame::FinishUnitList() {
  // The order matters: the connection is marked free first, then a read postponed during the
  // listing runs, and a waiting close comes last so that it cannot overtake that read.
  m_state.reading = false;
  if (m_state.readAgain) ReadLog(m_state, m_settings, *m_view);
  CloseIfAsked();
}

void CMainFrame::ShowErrorBox(const char* format, int code) {
  char text[64];
  std::snprintf(text, sizeof text, format, code);
  platform::ShowOwnedMessageBox(this, text, kKestrixTitle, platform::kBoxOk);
}
