/*
 * Builds a form whose three check boxes work directly on the caller's LevelFlags. The constructor
 * places the controls, loads the flags into the boxes and then connects the clicks, which write
 * through the m_flags reference with no copy in between. The two buttons do no more than end the
 * dialog with a result.
 */
#include "alarm_viewer/gui/c_level_filter_dlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "platform/qt/screenshot.h"
#include "platform/qt/template_control.h"

namespace {

constexpr int kDialogWidth = 205;
constexpr int kDialogHeight = 106;

}  // namespace

CLevelFilterDlg::CLevelFilterDlg(QWidget* parent, LevelFlags& flags)
    : QDialog(parent), m_flags(flags) {
  setWindowTitle(QStringLiteral("Filter All Alarm Types Except"));
  const platform::DialogBaseUnits units =
      platform::SetUpTemplateForm(this, 132, kDialogWidth, kDialogHeight);

  auto* port = platform::PlaceControl(new QCheckBox(QStringLiteral("Port Alarms"), this), units,
                                      1013, 9, 14, 51, 10);
  auto* dlci = platform::PlaceControl(new QCheckBox(QStringLiteral("DLCI Alarms"), this), units,
                                      1015, 72, 15, 55, 10);
  auto* pu = platform::PlaceControl(new QCheckBox(QStringLiteral("PU ALarms"), this), units, 1014,
                                    138, 15, 51, 10);
  auto* hint =
      platform::PlaceControl(new QLabel(QStringLiteral("Check one or both boxes above if you wish "
                                                       "to view  Port/PU/DLCI level  alarms, or "
                                                       "any combination."),
                                        this),
                             units, -1, 7, 50, 191, 30);
  auto* ok =
      platform::PlaceControl(new QPushButton(QStringLiteral("OK"), this), units, 1, 7, 85, 50, 14);
  auto* cancel = platform::PlaceControl(new QPushButton(QStringLiteral("Cancel"), this), units, 2,
                                        148, 85, 50, 14);

  hint->setWordWrap(true);
  hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ok->setDefault(true);

  // setChecked emits toggled but not clicked. Listening to clicked therefore keeps a state set by
  // the program from being written back as if the user had chosen it.
  port->setChecked(m_flags.port);
  pu->setChecked(m_flags.pu);
  dlci->setChecked(m_flags.dlci);
  connect(port, &QCheckBox::clicked, this, [this](bool checked) { m_flags.port = checked; });
  connect(pu, &QCheckBox::clicked, this, [this](bool checked) { m_flags.pu = checked; });
  connect(dlci, &QCheckBox::clicked, this, [this](bool checked) { m_flags.dlci = checked; });
  // accept and reject differ in the result the caller gets; neither touches m_flags, which already
  // holds the clicks.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CLevelFilterDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The zero timer runs its callback from the event loop, once this show event has been handled.
  // With the dialog as context, the callback is dropped if the dialog is destroyed first.
  QTimer::singleShot(0, this,
                     [this] { platform::WriteScreenshotIfAsked(this, "kestrix", "level-filter"); });
}
