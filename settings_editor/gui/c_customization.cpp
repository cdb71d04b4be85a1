#include "settings_editor/gui/c_customization.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <string>

#include "platform/message_box.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/qt_window_front.h"
#include "platform/qt/screenshot.h"
#include "runtime/pm_client.h"
#include "settings_editor/core/page_table.h"
#include "settings_editor/gui/settings_pages.h"

namespace {

constexpr char kSheetCaption[] = "Customize";
constexpr char kScreenshotProgram[] = "pellaro";

// The sheet's buttons are named by the original dialog ids, as the pages' controls are.
constexpr char kOkButtonName[] = "1";
constexpr char kCancelButtonName[] = "2";
constexpr char kHelpButtonName[] = "9";

// +1 for a key that shows the next page, -1 for one that shows the page before, else 0.
int PageStepOf(const QKeyEvent& event) {
  if ((event.modifiers() & Qt::ControlModifier) == 0) return 0;
  switch (event.key()) {
    case Qt::Key_Tab:
      return (event.modifiers() & Qt::ShiftModifier) != 0 ? -1 : 1;
    case Qt::Key_Backtab:
    case Qt::Key_PageUp:
      return -1;
    case Qt::Key_PageDown:
      return 1;
    default:
      return 0;
  }
}

// An error that a daemon's client reported, in a box with the editor's caption.
void ShowDaemonError(QWidget* owner, const char* daemon, int code) {
  platform::ShowOwnedMessageBox(owner,
                                std::string(daemon) + " Error: error = " + std::to_string(code),
                                kEditorBoxCaption, platform::kBoxOk);
}

}  // namespace

CCustomization::CCustomization(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CCustomization"));
  setWindowTitle(QString::fromUtf8(kSheetCaption));
  // The model starts empty; the window's initialisation clears it again.
  PmRegister(kEditorProgramNumber, "", -1, -1, true, this);
  NmSetErrorHandler(this);

  m_tabs = new QTabWidget(this);
  m_tabs->setObjectName(QStringLiteral("tabs"));
  // Every tab stays in sight, as on a sheet whose tabs stack: the sheet widens to hold them all.
  m_tabs->setUsesScrollButtons(false);
  m_pages = MakeSettingsPages(*this, m_tabs);
  for (CPropertyPage* page : m_pages) m_tabs->addTab(page, page->TabTitle());

  m_okButton = new QPushButton(tr("OK"), this);
  m_cancelButton = new QPushButton(tr("Cancel"), this);
  m_helpButton = new QPushButton(tr("Help"), this);
  m_okButton->setObjectName(QString::fromLatin1(kOkButtonName));
  m_cancelButton->setObjectName(QString::fromLatin1(kCancelButtonName));
  m_helpButton->setObjectName(QString::fromLatin1(kHelpButtonName));
  m_okButton->setDefault(true);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_okButton);
  buttons->addWidget(m_cancelButton);
  buttons->addWidget(m_helpButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_tabs);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(m_okButton, &QPushButton::clicked, this, &CCustomization::accept);
  connect(m_cancelButton, &QPushButton::clicked, this, &CCustomization::reject);
  connect(m_helpButton, &QPushButton::clicked, this, &CCustomization::OnHelpButton);
  auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(helpKey, &QShortcut::activated, this, &CCustomization::OnSheetHelp);
  // Connected after the tabs were added, whose first one became current without a change.
  connect(m_tabs, &QTabWidget::currentChanged, this, &CCustomization::OnTabChanged);
}

CCustomization::~CCustomization() {
  // The pages go while the model and the bookkeeping they reach are still here.
  delete m_tabs;
  SetMainCustomizationModel(nullptr);
}

QWidget* CCustomization::BoxOwner() {
  return m_windowExists ? this : nullptr;
}

void CCustomization::setVisible(bool visible) {
  const bool firstShowing = visible && !m_windowInitialised;
  if (firstShowing) {
    m_initialising = true;
    InitialiseWindow();
    m_initialising = false;
  }
  QDialog::setVisible(visible);
  if (firstShowing && m_closedWhileInitialising) {
    // Closed from within a box that the initialisation showed (wm_CloseNow arrives while an
    // "Nm Error" box is open): the sheet ends as soon as its loop runs, instead of staying open.
    QMetaObject::invokeMethod(
        this, [this] { done(result()); }, Qt::QueuedConnection);
    return;
  }
  if (firstShowing) ScreenshotLater(m_shownPage);
}

void CCustomization::InitialiseWindow() {
  m_windowInitialised = true;
  m_windowExists = true;
  m_bookkeeping.ClearModel();
  // The start page's window comes with the sheet's.
  m_shownPage = m_tabs->currentIndex();
  CPropertyPage* startPage = m_pages[m_shownPage];
  startPage->EnsureControlsCreated();
  m_model.SetPage(m_shownPage, startPage);
  m_bookkeeping.StartWindow(m_shownPage);
  FocusFirstControl(startPage);
}

void CCustomization::FocusFirstControl(CPropertyPage* page) {
  // The sheet opens with the keyboard in the start page's first control, in template order.
  for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if ((control->focusPolicy() & Qt::TabFocus) != 0 && control->isEnabled()) {
      control->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
}

void CCustomization::OnTabChanged(int page) {
  if (page < 0 || page >= kPageCount || page == m_shownPage) return;
  m_bookkeeping.TabChanging(m_shownPage);
  m_shownPage = page;
  m_pages[page]->EnsureControlsCreated();
  m_model.SetPage(page, m_pages[page]);
  if (m_bookkeeping.TabChanged(page)) ScreenshotLater(page);
}

void CCustomization::keyPressEvent(QKeyEvent* event) {
  // The tab control takes Ctrl+Tab only while the focus is on a page; these keys reach the sheet
  // from its buttons, and from the pages' controls for Page Up and Page Down. The pages wrap.
  const int step = PageStepOf(*event);
  if (step == 0) {
    QDialog::keyPressEvent(event);
    return;
  }
  m_tabs->setCurrentIndex((m_tabs->currentIndex() + step + kPageCount) % kPageCount);
  event->accept();
}

void CCustomization::accept() {
  for (CPropertyPage* page : m_pages)
    if (page->HasControls()) page->OnOK();
  QDialog::accept();
}

void CCustomization::reject() {
  for (CPropertyPage* page : m_pages)
    if (page->HasControls()) page->OnCancel();
  QDialog::reject();
}

void CCustomization::done(int result) {
  if (m_initialising) {
    // Nothing to end yet: the window is not shown and no loop of the sheet's runs.
    m_closedWhileInitialising = true;
    setResult(result);
    return;
  }
  QDialog::done(result);
  m_windowExists = false;
}

void CCustomization::OnHelpButton() {
  m_pages[m_shownPage]->OnPageHelp();
}

void CCustomization::OnSheetHelp() {
  // The help that reaches the sheet itself is the help of the page it shows.
  OnHelpButton();
}

void CCustomization::OnPmError(std::int32_t code) {
  ShowDaemonError(BoxOwner(), "Pm", code);
}

void CCustomization::OnCloseNow() {
  // Both registrations outlive the sheet's window: an event during the save after OK, or while
  // the program ends, finds no sheet to close.
  if (!m_windowExists) return;
  m_cancelButton->click();
}

void CCustomization::OnPmActivate() {
  if (!m_windowExists) return;
  platform::RestoreOrBringToFront(this);
}

void CCustomization::OnNmError(int code) {
  ShowDaemonError(BoxOwner(), "Nm", code);
}

void CCustomization::ScreenshotLater(int page) {
  // Once the events that lay the page out have run.
  QTimer::singleShot(0, this, [this, page] {
    if (isVisible())
      platform::WriteScreenshotIfAsked(this, kScreenshotProgram, "page" + std::to_string(page));
  });
}
