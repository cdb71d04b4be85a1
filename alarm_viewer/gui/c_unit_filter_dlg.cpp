/*
 * Lets the user pick one unit name from a list that is read through the session. The first show
 * queues the fill, which tries again while the session is busy, then adds the names as they arrive
 * and selects the current filter's entry. Accepting stores the selected text before the dialog
 * closes, so the caller can read it afterwards.
 */
#include "alarm_viewer/gui/c_unit_filter_dlg.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <vector>

#include "alarm_viewer/core/viewer_session.h"
#include "alarm_viewer/gui/simple_combo_box.h"
#include "alarm_viewer/gui/viewer_templates.h"
#include "platform/qt/screenshot.h"
#include "platform/qt/template_control.h"

namespace {

constexpr int kBusyRetryMilliseconds = 20;

}  // namespace

CUnitFilterDlg::CUnitFilterDlg(QWidget* parent, ViewerSession& session)
    : QDialog(parent), m_session(session) {
  setWindowTitle(QStringLiteral("Filter Alarms For All Units Except"));
  const platform::DialogBaseUnits units = platform::SetUpTemplateForm(this, kUnitFilterTemplate);
  // Supplies the widget for the simple combo box alone; a null return leaves the other kinds, such
  // as the two buttons, to CreateTemplateControls.
  const auto makeNames = [](const platform::DialogControl& control,
                            const platform::ControlContext& context) -> QWidget* {
    if (control.kind != platform::ControlKind::SimpleComboBox) return nullptr;
    return new SimpleComboBox(context.parent);
  };
  platform::CreateTemplateControls(this, kUnitFilterTemplate, units, makeNames);

  using platform::FindControlAs;
  namespace id = unit_filter_control;
  m_names = FindControlAs<SimpleComboBox>(this, id::kNames);
  auto* ok = FindControlAs<QPushButton>(this, id::kOk);
  auto* cancel = FindControlAs<QPushButton>(this, id::kCancel);

  connect(ok, &QPushButton::clicked, this, &CUnitFilterDlg::AcceptSelected);
  connect(m_names, &SimpleComboBox::EntryDoubleClicked, this, &CUnitFilterDlg::AcceptSelected);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CUnitFilterDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Qt sends a show event each time the dialog is shown again, and a second fill would add every
  // name twice.
  if (m_fillStarted) return;
  m_fillStarted = true;
  // Once the dialog is on the screen, so that it shows while the list comes in.
  QTimer::singleShot(0, this, &CUnitFilterDlg::FillNames);
}

void CUnitFilterDlg::FillNames() {
  // A read started meanwhile (an event while the dialog opened) holds the one connection: the
  // list waits until it has ended.
  if (m_session.Busy()) {
    // Returns to the event loop between tries instead of waiting here, so the running read can go
    // on to its end.
    QTimer::singleShot(kBusyRetryMilliseconds, this, &CUnitFilterDlg::FillNames);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_session.ListUnitNames([this](const std::string& name) {
    m_names->AddSortedEntry(QString::fromLatin1(name.c_str()));
    // A dialog closed meanwhile wants no more of the list.
    return isVisible();
  });
  QApplication::restoreOverrideCursor();
  // The texts are read back from the list because sorted insertion can differ from arrival order:
  // names arriving as B, A stand as A, B, and the index returned below must count in that order.
  std::vector<std::string> entries;
  for (int entry = 0; entry < m_names->EntryCount(); ++entry)
    entries.push_back(m_names->EntryText(entry).toLatin1().toStdString());
  const int selected = m_session.UnitEntryToSelect(entries);
  // A negative index means that no entry fits the current filter, and the selection is left alone.
  if (selected >= 0) m_names->SelectEntry(selected);
  m_filled = true;
  if (isVisible()) platform::WriteScreenshotIfAsked(this, "kestrix", "unit-filter");
}

void CUnitFilterDlg::AcceptSelected() {
  const int selected = m_names->SelectedEntry();
  m_chosenName =
      selected < 0 ? std::string() : m_names->EntryText(selected).toLatin1().toStdString();
  accept();
}
