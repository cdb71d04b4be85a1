/*
 * Lets the operator pick one unit name from a list that is fetched after the dialog has appeared.
 * The first showEvent schedules FillNames, which waits for the frame's connection to be free, adds
 * names as ListUnitNames delivers them and then preselects the current filter. AcceptSelected
 * stores the choice in m_chosenName, where the caller reads it after the dialog has ended.
 */
#include "alarm_viewer/gui/c_unit_filter_dlg.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "alarm_viewer/core/unit_name.h"
#include "alarm_viewer/gui/c_main_frame.h"
#include "alarm_viewer/gui/simple_combo_box.h"
#include "platform/qt/screenshot.h"
#include "platform/qt/template_control.h"

namespace {

constexpr int kDialogWidth = 263;
constexpr int kDialogHeight = 138;
constexpr int kBusyRetryMilliseconds = 20;

}  // namespace

CUnitFilterDlg::CUnitFilterDlg(QWidget* parent, CMainFrame& frame)
    : QDialog(parent), m_frame(frame) {
  setWindowTitle(QStringLiteral("Filter Alarms For All Units Except"));
  const platform::DialogBaseUnits units =
      platform::SetUpTemplateForm(this, 133, kDialogWidth, kDialogHeight);

  platform::PlaceControl(new QGroupBox(QStringLiteral("Name"), this), units, -1, 7, 7, 105, 109);
  m_names = platform::PlaceControl(new SimpleComboBox(this), units, 1015, 7, 18, 104, 97);
  platform::PlaceControl(new QGroupBox(QStringLiteral("Description"), this), units, -1, 114, 7, 142,
                         109);
  platform::PlaceControl(new QLineEdit(this), units, 1016, 114, 18, 142, 96);
  auto* ok = platform::PlaceControl(new QPushButton(QStringLiteral("OK"), this), units, 1, 60, 119,
                                    50, 14);
  auto* cancel = platform::PlaceControl(new QPushButton(QStringLiteral("Cancel"), this), units, 2,
                                        128, 119, 50, 14);

  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &CUnitFilterDlg::AcceptSelected);
  connect(m_names, &SimpleComboBox::EntryDoubleClicked, this, &CUnitFilterDlg::AcceptSelected);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CUnitFilterDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog can get more than one show event; the flag keeps a later one from starting a second
  // fill and doubling the entries.
  if (m_fillStarted) return;
  m_fillStarted = true;
  // Once the dialog is on the screen, so that it shows while the list comes in.
  QTimer::singleShot(0, this, &CUnitFilterDlg::FillNames);
}

void CUnitFilterDlg::FillNames() {
  // A read started meanwhile (an event while the dialog opened) holds the one connection: the
  // list waits until it has ended.
  if (m_frame.NetworkBusy()) {
    // Trying again by timer returns to the event loop, so the read that holds the connection can
    // go on and finish. A blocking wait here would stop it.
    QTimer::singleShot(kBusyRetryMilliseconds, this, &CUnitFilterDlg::FillNames);
    return;
  }
  // Override cursors form a stack, so this call needs exactly one restoreOverrideCursor.
  // ListUnitNames returns when the list ends or the callback answers false, and both ways lead to
  // the restore below.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_frame.ListUnitNames([this](const std::string& name) {
    m_names->AddSortedEntry(QString::fromLatin1(name.c_str()));
    // A dialog closed meanwhile wants no more of the list.
    return isVisible();
  });
  QApplication::restoreOverrideCursor();
  const std::string& filter = m_frame.State().unitFilter;
  // Takes the first entry that matches and stops. Without a match the selection stays as it is,
  // and accepting with nothing selected gives an empty name.
  for (int entry = 0; entry < m_names->EntryCount(); ++entry) {
    if (SameUnitName(m_names->EntryText(entry).toLatin1().toStdString(), filter)) {
      m_names->SelectEntry(entry);
      break;
    }
  }
  // Set however the listing ended, so it also holds for an empty list or one cut short.
  m_filled = true;
  if (isVisible()) platform::WriteScreenshotIfAsked(this, "kestrix", "unit-filter");
}

void CUnitFilterDlg::AcceptSelected() {
  const int selected = m_names->SelectedEntry();
  // SelectedEntry gives -1 for no selection, which must not reach EntryText. The Latin-1
  // conversion reverses the one made when the entry was added, so the name comes back byte for
  // byte.
  m_chosenName =
      selected < 0 ? std::string() : m_names->EntryText(selected).toLatin1().toStdString();
  accept();
}
