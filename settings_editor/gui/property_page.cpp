/*
 * Ties the page tables of the core to Qt widgets: the page number picks the row of kPageTable and
 * the template of kPageTemplates, and the SettingsPage operations reach the resulting widgets by
 * control id. A first showing runs EnsureControlsCreated, which builds the controls, connects the
 * range clamps and the page's handlers, and then calls OnInitDialog. On OK the sheet's shared
 * bookkeeping decides whether this page shows the restart notice. Operations on a missing control,
 * or on one of another widget type, do nothing or return an empty value.
 */
#include "settings_editor/gui/property_page.h"

#include <QAbstractButton>
#include <QLineEdit>

#include "platform/message_box.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/template_control.h"
#include "settings_editor/core/page_help.h"
#include "settings_editor/core/page_table.h"
#include "settings_editor/core/page_templates.h"
#include "settings_editor/core/range_clamp.h"
#include "settings_editor/gui/field_edit.h"
#include "settings_editor/gui/page_controls.h"
#include "settings_editor/gui/up_down_control.h"

CPropertyPage::CPropertyPage(int pageNumber, PageSheet& sheet, QWidget* parent)
    : QWidget(parent), m_pageNumber(pageNumber), m_sheet(sheet) {
  // Must be set before the controls exist: EnsureControlsCreated and sizeHint both measure dialog
  // units from font(), and another font there would change the size of the page.
  setFont(platform::DialogFont());
  setObjectName(QString::fromUtf8(kPageTable[pageNumber].className));
}

CPropertyPage::~CPropertyPage() {
  // Destroying the page takes the focus from its fields after the page classes are gone: that is
  // no operator leaving a field, and no handler of theirs may run.
  for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    control->disconnect(this);
  }
}

QString CPropertyPage::TabTitle() const {
  return QString::fromUtf8(kPageTable[m_pageNumber].tabTitle);
}

const char* CPropertyPage::HelpDocument() const {
  return kPageTable[m_pageNumber].helpDocument;
}

void CPropertyPage::EnsureControlsCreated() {
  if (m_hasControls) return;
  // Set before the work, so that a call arriving while the controls are made returns at once
  // instead of building a second set.
  m_hasControls = true;
  platform::CreateTemplateControls(this, kPageTemplates[m_pageNumber],
                                   platform::MeasureDialogBaseUnits(font()), &MakePageControl);
  // Children added to a page already on the screen stay hidden unless shown.
  if (isVisible()) {
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->show();
  }
  // Clamps are connected before the page's own handlers, and Qt runs the slots of a signal in
  // connection order, so a page handler of FocusLost on a number field sees the clamped text.
  ConnectRangeClamps();
  ConnectHandlers();
  OnInitDialog();
}

void CPropertyPage::showEvent(QShowEvent* event) {
  EnsureControlsCreated();
  QWidget::showEvent(event);
}

void CPropertyPage::ConnectRangeClamps() {
  for (const SettingRow& row : PageRows(m_pageNumber)) {
    if (row.kind != SettingKind::Number) continue;
    auto* field = qobject_cast<FieldEdit*>(Control(row.controls[0]));
    if (field == nullptr) continue;
    const int minimum = row.minimum;
    const int maximum = row.maximum;
    connect(field, &FieldEdit::FocusLost, this, [field, minimum, maximum] {
      const std::optional<std::string> clamped =
          ClampedFieldText(field->text().toStdString(), minimum, maximum);
      // Without a result the text is left alone, so the cursor and the undo history stay too.
      if (clamped) field->setText(QString::fromStdString(*clamped));
    });
  }
}

void CPropertyPage::OnOK() {
  if (m_sheet.Bookkeeping().PageOk(m_pageNumber)) {
    ShowBox(kRestartNotice, platform::kBoxOk | platform::kBoxIconInformation);
  }
}

void CPropertyPage::OnCancel() {}

int CPropertyPage::ShowBox(const std::string& text, unsigned style) {
  return platform::ShowOwnedMessageBox(m_sheet.BoxOwner(), text, kEditorBoxCaption, style);
}

void CPropertyPage::OnPageHelp() {
  OpenPageHelp(HelpDocument());
}

QWidget* CPropertyPage::Control(int control) const {
  return platform::FindControl(this, control);
}

void CPropertyPage::SetControlText(int control, const std::string& text) {
  if (auto* field = qobject_cast<QLineEdit*>(Control(control))) {
    field->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  }
}

std::string CPropertyPage::ControlText(int control) const {
  if (auto* field = qobject_cast<QLineEdit*>(Control(control))) {
    return field->text().toUtf8().toStdString();
  }
  return {};
}

void CPropertyPage::SetCheck(int control, int state) {
  if (auto* button = qobject_cast<QAbstractButton*>(Control(control))) {
    button->setChecked(state != 0);
  }
}

int CPropertyPage::Check(int control) const {
  const auto* button = qobject_cast<QAbstractButton*>(Control(control));
  // A missing control reads as 0, just like an unchecked one, so a caller that collects values
  // must first ask HasControls.
  return button != nullptr && button->isChecked() ? 1 : 0;
}

void CPropertyPage::SetSpinRange(int spin, int minimum, int maximum) {
  if (auto* upDown = qobject_cast<UpDownControl*>(Control(spin))) {
    upDown->SetRange(minimum, maximum);
  }
}

void CPropertyPage::EnableControl(int control, bool enabled) {
  if (QWidget* widget = Control(control)) widget->setEnabled(enabled);
}

QSize CPropertyPage::TemplateSize() const {
  const platform::DialogTemplate& dialog = kPageTemplates[m_pageNumber];
  return QSize(dialog.width, dialog.height);
}

QSize CPropertyPage::sizeHint() const {
  return platform::TemplatePixelSize(platform::MeasureDialogBaseUnits(font()),
                                     kPageTemplates[m_pageNumber]);
}
