#pragma once
// A combo box whose list is always open (the original platform's simple combo box): an edit field
// over a list. The field shows the selected entry; the entries are kept sorted without regard to
// letter case, as the platform's sorted boxes order them.

#include <QWidget>

class QLineEdit;
class QListWidget;

class SimpleComboBox : public QWidget {
  Q_OBJECT

 public:
  explicit SimpleComboBox(QWidget* parent);

  // Inserts at the entry's sorted place.
  void AddSortedEntry(const QString& text);
  // -1 clears the selection.
  void SelectEntry(int index);
  // -1 when nothing is selected.
  int SelectedEntry() const;
  QString EntryText(int index) const;
  int EntryCount() const;
  QListWidget* List() const { return m_list; }

 signals:
  void EntryDoubleClicked();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLineEdit* m_edit;
  QListWidget* m_list;
};
