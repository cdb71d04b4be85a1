#pragma once
// AlarmListWidget: the form's list control. Its selected row's highlight runs across the list's
// whole width, past the last column, as a report-style list with full-row selection paints it;
// no column is resized for it.

#include <QTableWidget>

class AlarmListWidget : public QTableWidget {
  Q_OBJECT

 public:
  explicit AlarmListWidget(QWidget* parent) : QTableWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override;
};
