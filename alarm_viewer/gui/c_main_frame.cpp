#include "alarm_viewer/gui/c_main_frame.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QStatusBar>
#include <cstdio>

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
  resize(width(), height() - kClientHeightReduction);
  m_view = new CKestrixViwer(this, m_session);
  setCentralWidget(m_view);
  m_statusLine = new QLabel;
  m_statusLine->setObjectName(QStringLiteral("status"));
  m_statusLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
  statusBar()->addWidget(m_statusLine, 1);
  statusBar()->setSizeGripEnabled(true);
  connect(m_view, &CKestrixViwer::ReadStatusShown, this, &CMainFrame::ShowStatus);

  // The margins the form has at the frame's first size are the ones it keeps when it grows.
  layout()->activate();
  m_view->SetStretchOrigin(m_view->size());

  m_session.SetDisplay(*m_view);
  m_session.SetCloser([this] { close(); });
}

CMainFrame::~CMainFrame() {
  // The view's notifications while it is taken down go to the session, which must still be there.
  delete m_view;
}

void CMainFrame::StartUp(const std::string& unitParameter, const std::tm& today) {
  m_session.StartUp(unitParameter, today);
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
  m_session.ShowUnit(name != nullptr ? name : "");
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (!m_session.AskClose()) {
    event->ignore();
    return;
  }
  event->accept();
  emit Closed();
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  ShowStatus(m_statusText);
}

void CMainFrame::ShowStatus(const QString& text) {
  m_statusText = text;
  // A long path is cut in its middle, so that its file's name stays in sight; the tooltip has it
  // whole.
  const int room = std::max(0, statusBar()->width() - 24);
  m_statusLine->setText(m_statusLine->fontMetrics().elidedText(text, Qt::ElideMiddle, room));
  m_statusLine->setToolTip(text);
}

void CMainFrame::ShowErrorBox(const char* format, int code) {
  char text[64];
  std::snprintf(text, sizeof text, format, code);
  platform::ShowOwnedMessageBox(this, text, kKestrixTitle, platform::kBoxOk);
}
