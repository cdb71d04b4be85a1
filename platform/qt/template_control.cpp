#include "platform/qt/template_control.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QWidget>
#include <cmath>

#include "platform/qt/accessible_interfaces.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/focus_marking.h"
#include "platform/template_captions.h"

namespace platform {
namespace {

QString FromTemplate(const char* text) {
  return QString::fromUtf8(text != nullptr ? text : "");
}

QWidget* MakeStandardControl(const DialogControl& control, QWidget* parent) {
  const QString caption = FromTemplate(control.caption);
  switch (control.kind) {
    case ControlKind::StaticText: {
      auto* label = new QLabel(QString::fromStdString(ShownText(caption.toStdString())), parent);
      label->setWordWrap(true);
      label->setAlignment(Qt::AlignTop |
                          (control.Has(style::kCentred) ? Qt::AlignHCenter : Qt::AlignLeft));
      if (control.Has(style::kBorder)) label->setFrameStyle(QFrame::Box | QFrame::Plain);
      return label;
    }
    case ControlKind::GroupBox: {
      // Qt reads "&&" in a title as the template does.
      auto* group = new QGroupBox(caption, parent);
      // A frame behind the controls it surrounds: clicks go through it.
      group->setAttribute(Qt::WA_TransparentForMouseEvents);
      group->setFocusPolicy(Qt::NoFocus);
      return group;
    }
    case ControlKind::Edit: {
      auto* field = new QLineEdit(parent);
      if (control.Has(style::kDigits)) {
        field->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
      }
      if (control.Has(style::kPassword)) field->setEchoMode(QLineEdit::Password);
      return field;
    }
    case ControlKind::CheckBox: {
      auto* box = new QCheckBox(caption, parent);
      box->setFocusPolicy(Qt::StrongFocus);
      return box;
    }
    case ControlKind::RadioButton: {
      auto* button = new QRadioButton(caption, parent);
      button->setAutoExclusive(control.Has(style::kAuto));
      return button;
    }
    case ControlKind::PushButton: {
      auto* button = new QPushButton(caption, parent);
      if (control.Has(style::kDefault)) button->setDefault(true);
      return button;
    }
    case ControlKind::ComboBox:
      return new QComboBox(parent);
    case ControlKind::ListView:
      return new QTableWidget(parent);
    case ControlKind::VerticalScrollBar:
      return new QScrollBar(Qt::Vertical, parent);
    case ControlKind::Spin:
    case ControlKind::SimpleComboBox:
      return nullptr;
  }
  return nullptr;
}

// A push button at least as wide as its caption needs (the style's margins and frame included):
// where a font is wider than the template's, the button grows on both sides of its place.
void WidenToCaption(QPushButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  const QStyle* style = button->style();
  const int chrome = style->pixelMetric(QStyle::PM_ButtonMargin, &option, button) +
                     2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
  const QString shown = QString::fromStdString(ShownText(button->text().toStdString()));
  const int needed =
      static_cast<int>(std::ceil(QFontMetricsF(button->font()).horizontalAdvance(shown))) + chrome;
  const int missing = needed - button->width();
  if (missing <= 0) return;
  const QRect place = button->geometry();
  button->setGeometry(place.x() - missing / 2, place.y(), needed, place.height());
}

void Place(QWidget* widget, const DialogControl& control, const DialogBaseUnits& units) {
  if (control.rect.Empty()) return;
  const DialogRect& rect = control.rect;
  widget->setGeometry(DialogRectToPixels(units, rect.x, rect.y, rect.width, rect.height));
  // The template's height of a drop-down list includes its dropped-down part; the closed box is
  // as high as its font makes it.
  if (control.kind == ControlKind::ComboBox)
    widget->resize(widget->width(), widget->sizeHint().height());
  if (auto* button = qobject_cast<QPushButton*>(widget)) WidenToCaption(button);
}

// The field and the list of a composite control are reached one by one: each has its name.
void NameParts(QWidget* composite) {
  for (QWidget* part : composite->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (part->isWindow() || part->focusPolicy() == Qt::NoFocus) continue;
    if (part->accessibleName().isEmpty()) part->setAccessibleName(composite->accessibleName());
    if (part->accessibleDescription().isEmpty())
      part->setAccessibleDescription(composite->accessibleDescription());
  }
}

void NameForScreenReaders(const std::vector<QWidget*>& widgets, const DialogTemplate& dialog) {
  const std::vector<ControlCaptions> captions = FindCaptions(dialog);
  for (std::size_t row = 0; row < widgets.size(); ++row) {
    QWidget* widget = widgets[row];
    if (widget == nullptr || !IsOperable(dialog.controls[row].kind)) continue;
    const ControlCaptions& caption = captions[row];
    if (caption.label >= 0) {
      if (auto* label = qobject_cast<QLabel*>(widgets[caption.label])) {
        // A label with a buddy reads "&" as Qt reads it in a button: the template's own text.
        label->setText(FromTemplate(dialog.controls[caption.label].caption));
        label->setBuddy(widget);
      }
    }
    if (!caption.name.empty() && widget->accessibleName().isEmpty())
      widget->setAccessibleName(QString::fromStdString(caption.name));
    if (!caption.description.empty() && caption.description != caption.name)
      widget->setAccessibleDescription(QString::fromStdString(caption.description));
    if (dialog.controls[row].kind == ControlKind::SimpleComboBox) NameParts(widget);
  }
}

}  // namespace

QString ControlName(int id) {
  return QString::number(static_cast<unsigned short>(id));
}

QSize TemplatePixelSize(const DialogBaseUnits& units, const DialogTemplate& dialog) {
  return DialogRectToPixels(units, 0, 0, dialog.width, dialog.height).size();
}

DialogBaseUnits SetUpTemplateForm(QWidget* form, const DialogTemplate& dialog) {
  const QFont font = DialogFont();
  form->setObjectName(ControlName(dialog.id));
  form->setFont(font);
  const DialogBaseUnits units = MeasureDialogBaseUnits(font);
  form->setFixedSize(TemplatePixelSize(units, dialog));
  return units;
}

std::vector<QWidget*> CreateTemplateControls(QWidget* parent, const DialogTemplate& dialog,
                                             const DialogBaseUnits& units,
                                             const ControlMaker& maker) {
  InstallAccessibleInterfaces();
  MarkFocusAlways();
  std::vector<QWidget*> widgets;
  widgets.reserve(dialog.controls.size());
  std::vector<QWidget*> groups;
  QWidget* lastField = nullptr;
  for (const DialogControl& control : dialog.controls) {
    QWidget* widget = maker ? maker(control, ControlContext{parent, units, lastField}) : nullptr;
    if (widget == nullptr) widget = MakeStandardControl(control, parent);
    widgets.push_back(widget);
    if (widget == nullptr) continue;
    if (control.id != kNoControlId) widget->setObjectName(ControlName(control.id));
    Place(widget, control, units);
    if (control.kind == ControlKind::Edit) lastField = widget;
    if (control.kind == ControlKind::GroupBox) groups.push_back(widget);
  }
  // Group boxes come after some of their controls in the template; they are drawn beneath all.
  for (QWidget* group : groups) group->lower();
  NameForScreenReaders(widgets, dialog);
  return widgets;
}

QWidget* FindControl(const QWidget* parent, int id) {
  return parent->findChild<QWidget*>(ControlName(id), Qt::FindDirectChildrenOnly);
}

void SetSpokenName(QWidget* control, const QString& name) {
  control->setAccessibleName(name);
}

}  // namespace platform
