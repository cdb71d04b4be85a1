#pragma once
// AlarmDetailBox: a small read-only box that shows one alarm whole (every field, one a line), its
// text selectable for copying a part of it. One box serves the view: showing another alarm
// replaces what it shows.

#include <QDialog>
#include <string>

class QPlainTextEdit;

class AlarmDetailBox : public QDialog {
  Q_OBJECT

 public:
  explicit AlarmDetailBox(QWidget* parent);

  void ShowAlarm(const std::string& text);
  QString Text() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QPlainTextEdit* m_text;
};
