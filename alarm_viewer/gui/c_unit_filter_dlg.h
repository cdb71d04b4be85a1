#pragma once
// CUnitFilterDlg: the unit filter dialog (template 133), made anew for every opening and run
// modally. Once shown it fills its always-open list from the network manager (the unit list from
// cursor 0, under the wait cursor; the window keeps working meanwhile) and selects the entry that
// equals the current unit filter without regard to case. OK and a double-click on an entry accept
// it with the selected entry's name, empty when none is selected; Cancel changes nothing.

#include <QDialog>
#include <string>

class SimpleComboBox;
class ViewerSession;

class CUnitFilterDlg : public QDialog {
  Q_OBJECT

 public:
  // `session` lends the connection and the current filter; it must outlive the dialog.
  CUnitFilterDlg(QWidget* parent, ViewerSession& session);

  // After OK: the name that becomes the unit filter.
  std::string ChosenName() const { return m_chosenName; }
  SimpleComboBox* Names() const { return m_names; }
  // Whether the list has been filled.
  bool Filled() const { return m_filled; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FillNames();
  void AcceptSelected();

  ViewerSession& m_session;
  SimpleComboBox* m_names = nullptr;
  std::string m_chosenName;
  bool m_fillStarted = false;
  bool m_filled = false;
};
