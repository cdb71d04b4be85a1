#include "platform/qt/template_control.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTableWidget>
#include <QWidget>
#include <cmath>

#include "platform/qt/accessible_interfaces.h"
#include "platform/qt/button_caption_room.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/focus_marking.h"
#include "platform/template_captions.h"

namespace platform {
namespace {

QString FromTemplate(const char* text) {
  return QString::fromUtf8(text != nullptr ? text : "");
}

// Alt and a letter is a mnemonic of the window: a drop-down list must not take it as the letter
// of its keyboard search (the shortcut, where there is one, has run before the key arrives).
class MnemonicKeysPassBy : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if ((key->modifiers() & Qt::AltModifier) && !key->text().isEmpty()) {
        event->ignore();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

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
    case ControlKind::Edit:
      return new QLineEdit(parent);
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
    case ControlKind::ComboBox: {
      auto* box = new QComboBox(parent);
      box->installEventFilter(new MnemonicKeysPassBy(box));
      return box;
    }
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

// A button's caption stays whole: a push button's inside its frame with a pixel to spare on each
// side, a check box's or radio button's beside its indicator with a pixel to spare. Where the
// font's caption is wider than the template's rectangle allows (the default sans-serif font is
// wider than the original's), its letters first move closer, by at most kMostTightening pixels
// each, so that the button keeps its template rectangle; only a caption wider still widens the
// button, a push button about its middle, the others to the right.
constexpr double kMostTightening = 0.5;

void FitCaption(QAbstractButton* button) {
  const QString shown = QString::fromStdString(ShownText(button->text().toStdString()));
  if (shown.isEmpty()) return;
  // A pixel less than the room, so that the caption's width rounded up still fits.
  const double room = ButtonCaptionRoom(button) - 1;
  const double needed = QFontMetricsF(button->font()).horizontalAdvance(shown);
  if (needed <= room) return;
  // Letter spacing follows every letter, the last one too.
  const double tightening = (needed - room) / shown.size();
  if (tightening <= kMostTightening) {
    QFont tighter = button->font();
    tighter.setLetterSpacing(QFont::AbsoluteSpacing, -tightening);
    button->setFont(tighter);
    return;
  }
  const int missing = static_cast<int>(std::ceil(needed - room));
  const QRect place = button->geometry();
  const int left = qobject_cast<QPushButton*>(button) != nullptr ? missing / 2 : 0;
  button->setGeometry(place.x() - left, place.y(), place.width() + missing, place.height());
}

// An edit field's style, whichever class of field was made for it.
void ApplyEditStyle(QLineEdit* field, const DialogControl& control) {
  if (control.Has(style::kDigits)) {
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
  }
  if (control.Has(style::kPassword)) field->setEchoMode(QLineEdit::Password);
}

void Place(QWidget* widget, const DialogControl& control, const DialogBaseUnits& units) {
  if (control.rect.Empty()) return;
  const DialogRect& rect = control.rect;
  widget->setGeometry(DialogRectToPixels(units, rect.x, rect.y, rect.width, rect.height));
  // The template's height of a drop-down list includes its dropped-down part; the closed box is
  // as high as its font makes it.
  if (control.kind == ControlKind::ComboBox)
    widget->resize(widget->width(), widget->sizeHint().height());
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) FitCaption(button);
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
  // Only the low 16 bits count, so identifiers 65536 apart get the same name.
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
    if (control.kind == ControlKind::Edit) {
      if (auto* field = qobject_cast<QLineEdit*>(widget)) ApplyEditStyle(field, control);
      lastField = widget;
    }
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
