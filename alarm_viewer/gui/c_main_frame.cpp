#include "alarm_viewer/gui/c_main_frame.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QShortcut>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <cstdio>

#include "alarm_viewer/gui/alarm_list_actions.h"
#include "alarm_viewer/gui/c_kestrix_viwer.h"
#include "alarm_viewer/gui/find_bar.h"
#include "alarm_viewer/gui/follow_watch.h"
#include "platform/local_clock.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/qt_window_front.h"
#include "runtime/pm_client.h"

namespace {

constexpr int kFrameWidth = 630;
constexpr int kFrameHeight = 570;
// Taken off the frame's height before the view is made.
constexpr int kClientHeightReduction = 70;
// Follow on and off; Ctrl+F and F3 are the find's. None of the form's buttons' Alt keys.
constexpr auto kFollowKey = Qt::CTRL | Qt::SHIFT | Qt::Key_F;

// Milliseconds from `now` to just past the next local midnight.
int MillisecondsToMidnight(const std::tm& now) {
  const int secondsToday = now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec;
  return (24 * 3600 - secondsToday) * 1000 + 500;
}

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
  // The find bar stands where the status line is, hidden until it is asked for: with it closed,
  // nothing of the window moves.
  m_findBar = new FindBar(this, m_session, [this] { return m_view->SelectedRow(); });
  m_findBar->hide();
  statusBar()->addWidget(m_findBar, 1);
  connect(m_findBar, &FindBar::Closed, this, &CMainFrame::CloseFind);
  m_session.SetFindDisplay(*m_findBar);
  // The count's threads hand their news to this window's thread.
  m_session.SetPoster([this](std::function<void()> call) {
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
  });
  m_followWatch = new FollowWatch(this);
  m_session.SetFollowWatcher([this](const std::string& path) { m_followWatch->Watch(path); });
  connect(m_followWatch, &FollowWatch::News, this,
          [this] { m_session.FileNews(m_view->SelectedRow()); });
  m_dayTurn = new QTimer(this);
  m_dayTurn->setSingleShot(true);
  connect(m_dayTurn, &QTimer::timeout, this, [this] {
    m_session.DayTurned();
    ScheduleDayTurn();
  });
  AddListEntries();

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
  ScheduleDayTurn();
}

void CMainFrame::AddListEntries() {
  AlarmListActions* actions = m_view->ListActions();
  actions->AddEntry({QStringLiteral("find"),
                     QStringLiteral("F&ind\u2026"),
                     QKeySequence::Find,
                     [this] { OpenFind(); },
                     {},
                     {}});
  actions->AddEntry({QStringLiteral("follow"),
                     QStringLiteral("F&ollow"),
                     QKeySequence(kFollowKey),
                     [this] { SetFollow(!m_session.Follow()); },
                     {},
                     [this] { return m_session.Follow(); }});
  // The window's keys, wherever the focus is.
  connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this,
          &CMainFrame::OpenFind);
  connect(new QShortcut(QKeySequence(kFollowKey), this), &QShortcut::activated, this,
          [this] { SetFollow(!m_session.Follow()); });
  connect(new QShortcut(QKeySequence(Qt::Key_F3), this), &QShortcut::activated, this, [this] {
    if (m_findBar->isVisible()) m_findBar->Next();
  });
  connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), this), &QShortcut::activated, this,
          [this] {
            if (m_findBar->isVisible()) m_findBar->Previous();
          });
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), m_findBar);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, &CMainFrame::CloseFind);
}

void CMainFrame::OpenFind() {
  m_statusLine->hide();
  m_findBar->Open();
  m_view->SetHighlighting(true);
}

void CMainFrame::CloseFind() {
  m_findBar->hide();
  m_statusLine->show();
  m_view->SetHighlighting(false);
  m_view->List()->setFocus(Qt::OtherFocusReason);
}

void CMainFrame::SetFollow(bool on) {
  m_session.SetFollow(on);
}

void CMainFrame::ScheduleDayTurn() {
  m_dayTurn->start(MillisecondsToMidnight(platform::SystemLocalClock().Now()));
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
