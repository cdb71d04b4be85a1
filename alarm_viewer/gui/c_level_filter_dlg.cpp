/*
 * Builds a form of three check boxes and two buttons from a control template and ties each box to
 * one boolean of the caller's LevelFlags. The constructor makes the controls, finds them by id,
 * copies the flags in and then connects the clicks. The flags are held by reference, so closing
 * the dialog copies nothing back.
 */
#include "alarm_viewer/gui/c_level_filter_dlg.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

#include "alarm_viewer/gui/viewer_templates.h"
#include "platform/qt/screenshot.h"
#include "platform/qt/template_control.h"

CLevelFilterDlg::CLevelFilterDlg(QWidget* parent, LevelFlags& flags)
    : QDialog(parent), m_flags(flags) {
  setWindowTitle(QStringLiteral("Filter All Alarm Types Except"));
  const platform::DialogBaseUnits units = platform::SetUpTemplateForm(this, kLevelFilterTemplate);
  platform::CreateTemplateControls(this, kLevelFilterTemplate, units);

  using platform::FindControlAs;
  namespace id = level_filter_control;
  auto* port = FindControlAs<QCheckBox>(this, id::kPortAlarms);
  auto* dlci = FindControlAs<QCheckBox>(this, id::kDlciAlarms);
  auto* pu = FindControlAs<QCheckBox>(this, id::kPuAlarms);
  auto* ok = FindControlAs<QPushButton>(this, id::kOk);
  auto* cancel = FindControlAs<QPushButton>(this, id::kCancel);

  // QCheckBox emits clicked for the user's clicks and not for setChecked, so this first fill
  // writes no flag.
  port->setChecked(m_flags.port);
  pu->setChecked(m_flags.pu);
  dlci->setChecked(m_flags.dlci);
  connect(port, &QCheckBox::clicked, this, [this](bool checked) { m_flags.port = checked; });
  connect(pu, &QCheckBox::clicked, this, [this](bool checked) { m_flags.pu = checked; });
  connect(dlci, &QCheckBox::clicked, this, [this](bool checked) { m_flags.dlci = checked; });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CLevelFilterDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The zero delay lets the event loop run first; the call is dropped if the dialog is destroyed
  // before then.
  QTimer::singleShot(0, this,
                     [this] { platform::WriteScreenshotIfAsked(this, "kestrix", "level-filter"); });
}
