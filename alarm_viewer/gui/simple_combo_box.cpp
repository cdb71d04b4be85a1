/*
 * Joins a read-only edit field and a list into one control, with the list's selection as the
 * single source of truth. Clicks and SelectEntry both change that selection, and its signal copies
 * the entry's text into the field.
 */
#include "alarm_viewer/gui/simple_combo_box.h"

#include <QLineEdit>
#include <QListWidget>

SimpleComboBox::SimpleComboBox(QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_list(new QListWidget(this)) {
  // The name chosen is the selected entry's; typing could not choose one.
  m_edit->setReadOnly(true);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
    const int selected = SelectedEntry();
    m_edit->setText(selected < 0 ? QString() : EntryText(selected));
  });
  connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { emit EntryDoubleClicked(); });
}

void SimpleComboBox::AddSortedEntry(const QString& text) {
  int at = 0;
  while (at < m_list->count() &&
         QString::compare(m_list->item(at)->text(), text, Qt::CaseInsensitive) <= 0)
    ++at;
  m_list->insertItem(at, text);
}

void SimpleComboBox::SelectEntry(int index) {
  if (index < 0) {
    m_list->clearSelection();
    m_list->setCurrentRow(-1);
    return;
  }
  // In single-selection mode, making a row current also selects it, which updates the edit field.
  m_list->setCurrentRow(index);
}

int SimpleComboBox::SelectedEntry() const {
  const QList<QListWidgetItem*> selected = m_list->selectedItems();
  return selected.isEmpty() ? -1 : m_list->row(selected.front());
}

QString SimpleComboBox::EntryText(int index) const {
  // The index must lie from 0 to EntryCount() - 1, since item() returns null outside that range.
  return m_list->item(index)->text();
}

int SimpleComboBox::EntryCount() const {
  return m_list->count();
}

void SimpleComboBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int editHeight = m_edit->sizeHint().height();
  m_edit->setGeometry(0, 0, width(), editHeight);
  // The list gets the height left under the field, held at zero when the control is shorter than
  // the field.
  m_list->setGeometry(0, editHeight, width(), std::max(0, height() - editHeight));
}
