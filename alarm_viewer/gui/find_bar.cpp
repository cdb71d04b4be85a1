/*
 * Turns typing, option clicks and step keys into search calls on the session and shows the status
 * that comes back. A typed query waits for a short pause, while an option click or a step searches
 * at once and ends that pause. Each search or step passes the row selected at that moment, asked
 * for through a callback, so the bar keeps no position of its own. A second timer polls the
 * session's count and shows a progress bar only when counting takes a while.
 */
#include "alarm_viewer/gui/find_bar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "alarm_viewer/core/viewer_session.h"
#include "platform/qt/template_control.h"

namespace {

// The pause after a key before the query is searched: short enough to feel immediate, long enough
// that a word typed at speed is searched once.
constexpr int kTypingPauseMilliseconds = 150;
// A count that takes longer than this shows its progress.
constexpr int kProgressDelayMilliseconds = 200;
constexpr int kProgressStepMilliseconds = 100;

}  // namespace

FindBar::FindBar(QWidget* parent, ViewerSession& session, std::function<std::int64_t()> selectedRow)
    : QWidget(parent),
      m_session(session),
      m_selectedRow(std::move(selectedRow)),
      m_query(new QLineEdit(this)),
      m_matchCase(new QCheckBox(QStringLiteral("Match &case"), this)),
      m_regularExpression(new QCheckBox(QStringLiteral("Rege&x"), this)),
      m_onlyMatching(new QCheckBox(QStringLiteral("&Only matching"), this)),
      m_status(new QLabel(this)),
      m_progress(new QProgressBar(this)),
      m_pause(new QTimer(this)),
      m_progressTimer(new QTimer(this)) {
  setObjectName(QStringLiteral("find-bar"));
  auto* find = new QLabel(QStringLiteral("F&ind:"), this);
  find->setBuddy(m_query);
  auto* close = new QPushButton(QStringLiteral("\u2715"), this);
  close->setFlat(true);
  close->setFixedWidth(22);
  // Without focus the button stays out of the Tab order, and pressing it does not take the focus
  // from the query.
  close->setFocusPolicy(Qt::NoFocus);
  close->setToolTip(QStringLiteral("Close the find bar (Escape)"));
  m_query->setObjectName(QStringLiteral("find-query"));
  m_matchCase->setObjectName(QStringLiteral("find-match-case"));
  m_regularExpression->setObjectName(QStringLiteral("find-regular-expression"));
  m_onlyMatching->setObjectName(QStringLiteral("find-only-matching"));
  m_status->setObjectName(QStringLiteral("find-status"));
  close->setObjectName(QStringLiteral("find-close"));
  platform::SetSpokenName(m_query, QStringLiteral("Find"));
  // The bar shares the window's width with the query: the option's caption is short, its name
  // and tooltip whole.
  platform::SetSpokenName(m_regularExpression, QStringLiteral("Regular expression"));
  m_regularExpression->setToolTip(QStringLiteral("Regular expression (Alt+X)"));
  m_matchCase->setToolTip(QStringLiteral("Match case (Alt+C)"));
  m_onlyMatching->setToolTip(QStringLiteral("List only the matching alarms (Alt+O)"));
  platform::SetSpokenName(m_status, QStringLiteral("Find result"));
  platform::SetSpokenName(m_progress, QStringLiteral("Search progress"));
  platform::SetSpokenName(close, QStringLiteral("Close find bar"));
  m_query->setPlaceholderText(QStringLiteral("text in the alarms"));
  m_query->setMinimumWidth(120);
  m_status->setMinimumWidth(100);
  // The filter sees the query's keys before the line edit does, which lets eventFilter take
  // Return, F3 and Escape.
  m_query->installEventFilter(this);
  m_progress->setRange(0, 100);
  m_progress->setTextVisible(false);
  m_progress->setMaximumWidth(80);
  m_progress->hide();
  m_pause->setSingleShot(true);
  m_pause->setInterval(kTypingPauseMilliseconds);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 0, 2, 0);
  layout->setSpacing(4);
  layout->addWidget(find);
  layout->addWidget(m_query, 1);
  layout->addWidget(m_matchCase);
  layout->addWidget(m_regularExpression);
  layout->addWidget(m_onlyMatching);
  layout->addWidget(m_status, 2);
  layout->addWidget(m_progress);
  layout->addWidget(close);

  // Each edit restarts the single-shot pause: keys at 0, 100 and 200 ms give one search, at 350
  // ms. textEdited is not emitted for text set by the program.
  connect(m_query, &QLineEdit::textEdited, m_pause, qOverload<>(&QTimer::start));
  connect(m_pause, &QTimer::timeout, this, &FindBar::Search);
  // These options change what matches, so the query is searched again without a pause; the third
  // box only changes what is listed and goes to the session directly.
  for (QCheckBox* option : {m_matchCase, m_regularExpression})
    connect(option, &QCheckBox::clicked, this, &FindBar::Search);
  connect(m_onlyMatching, &QCheckBox::clicked, this,
          [this](bool on) { m_session.SetOnlyMatching(on); });
  connect(close, &QPushButton::clicked, this, [this] {
    hide();
    emit Closed();
  });
  connect(m_progressTimer, &QTimer::timeout, this, &FindBar::ShowProgress);
}

void FindBar::Open() {
  // Made at the first opening: its icon makes Qt load its image plugins, which the viewer's start
  // need not wait for.
  m_query->setClearButtonEnabled(true);
  show();
  m_query->setFocus(Qt::ShortcutFocusReason);
  m_query->selectAll();
}

void FindBar::Search() {
  // When an option or a step brought the search forward, the pause would otherwise run out later
  // and search the same text again.
  m_pause->stop();
  // Kept in a local because the string_view below only points at these bytes, which must live
  // through the call.
  const QByteArray text = m_query->text().toLatin1();
  m_session.Find(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                 {.matchCase = m_matchCase->isChecked(),
                  .regularExpression = m_regularExpression->isChecked()},
                 m_selectedRow());
}

void FindBar::Next() {
  // A query still waiting for its pause is searched first; the step goes on from its match.
  if (m_pause->isActive()) Search();
  // The row is asked for after the search above, not before it, so the step starts from the
  // selection the search left.
  m_session.FindNext(m_selectedRow());
}

void FindBar::Previous() {
  if (m_pause->isActive()) Search();
  m_session.FindPrevious(m_selectedRow());
}

void FindBar::ShowFindStatus(const FindStatus& status) {
  m_status->setText(QString::fromUtf8(FindStatusText(status)));
  m_status->setToolTip(m_status->text());
  const bool failed =
      status.kind == FindStatus::Kind::NoMatch || status.kind == FindStatus::Kind::BadPattern;
  // Starts from the bar's own palette every time, so the red or green of an earlier status does
  // not stay on a neutral one.
  QPalette palette = this->palette();
  if (failed) palette.setColor(QPalette::WindowText, QColor(0xC0, 0x00, 0x00));
  if (status.kind == FindStatus::Kind::Matches)
    palette.setColor(QPalette::WindowText, QColor(0x00, 0x70, 0x00));
  m_status->setPalette(palette);
  if (status.kind == FindStatus::Kind::Searching) {
    // A repeated Searching status must not restart the delay, or frequent ones would keep the
    // progress from ever showing. Starting with the delay also replaces the shorter interval that
    // ShowProgress set during an earlier count.
    if (!m_progressTimer->isActive()) m_progressTimer->start(kProgressDelayMilliseconds);
  } else {
    m_progressTimer->stop();
    m_progress->hide();
  }
}

void FindBar::ShowProgress() {
  // The timer may fire while the session is not counting; nothing is shown then, and it keeps
  // ticking until another status stops it.
  if (!m_session.Counting()) return;
  // The first tick comes after 200 ms and later ones every 100 ms, so a count that starts at 0 is
  // drawn at about 200, 300 and 400 ms.
  m_progressTimer->setInterval(kProgressStepMilliseconds);
  // Scales the fraction to the bar's range of 0 to 100 and cuts the rest: 0.375 shows as 37.
  m_progress->setValue(static_cast<int>(m_session.CountProgress() * 100));
  m_progress->show();
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_query && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Shift turns the direction for all three step keys, so Shift+Return steps back just as
    // Shift+F3 does.
    const bool back = key->modifiers() & Qt::ShiftModifier;
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_F3:
        back ? Previous() : Next();
        // Returning true ends the key's handling here, so the line edit never gets it.
        return true;
      case Qt::Key_Escape:
        // The bar hides itself first and then emits Closed, in the same order as the close button,
        // so a receiver finds it already hidden.
        hide();
        emit Closed();
        return true;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}
