/*
 * Fills the strip right of the last column in the highlight colour, after the table has painted
 * itself.
 */
#include "alarm_viewer/gui/alarm_list_widget.h"

#include <QHeaderView>
#include <QPainter>

void AlarmListWidget::paintEvent(QPaintEvent* event) {
  QTableWidget::paintEvent(event);
  // In viewport coordinates: columns 477 pixels long, scrolled by 20, end at 457.
  const int columnsEnd = horizontalHeader()->length() - horizontalHeader()->offset();
  if (columnsEnd >= viewport()->width()) return;
  QPainter painter(viewport());
  const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
  for (const QModelIndex& index : selectionModel()->selectedRows()) {
    const QRect row = visualRect(index);
    painter.fillRect(QRect(columnsEnd, row.top(), viewport()->width() - columnsEnd, row.height()),
                     palette().brush(group, QPalette::Highlight));
  }
}
