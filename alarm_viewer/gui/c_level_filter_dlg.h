#pragma once
// CLevelFilterDlg: the level filter dialog (template 132), made anew for every opening and run
// modally. Each check box writes its level flag the moment it is clicked, so a cancelled dialog
// leaves the flags as the clicks made them; what OK means is the caller's.

#include <QDialog>

#include "alarm_viewer/core/level_flags.h"

class CLevelFilterDlg : public QDialog {
  Q_OBJECT

 public:
  // `flags` must outlive the dialog.
  CLevelFilterDlg(QWidget* parent, LevelFlags& flags);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  LevelFlags& m_flags;
};
