#include "platform/qt/qt_message_box.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/message_box_style.h"
#include "platform/scripted_message_boxes.h"

namespace platform {
namespace {

QMessageBox::Icon QtIcon(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::kNone:
      return QMessageBox::NoIcon;
    case BoxIcon::kInformation:
      return QMessageBox::Information;
    case BoxIcon::kQuestion:
      return QMessageBox::Question;
    case BoxIcon::kWarning:
      return QMessageBox::Warning;
    case BoxIcon::kError:
      return QMessageBox::Critical;
  }
  return QMessageBox::NoIcon;
}

// A yes/no box has no way out but its two buttons, as on the original platform: Escape and the
// window's close box do nothing, so that no answer is given that the operator did not choose.
class NoEscape : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
      return true;
    if (event->type() == QEvent::Close && event->spontaneous()) {
      event->ignore();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

// The buttons in the order the box shows them, with the answer of each; the last one is the
// answer of Escape and of closing the window, where the box offers them.
std::vector<std::pair<QMessageBox::StandardButton, int>> QtButtons(BoxButtons buttons) {
  switch (buttons) {
    case BoxButtons::kOk:
      return {{QMessageBox::Ok, kAnswerOk}};
    case BoxButtons::kOkCancel:
      return {{QMessageBox::Ok, kAnswerOk}, {QMessageBox::Cancel, kAnswerCancel}};
    case BoxButtons::kYesNo:
      return {{QMessageBox::Yes, kAnswerYes}, {QMessageBox::No, kAnswerNo}};
    case BoxButtons::kYesNoCancel:
      return {{QMessageBox::Yes, kAnswerYes},
              {QMessageBox::No, kAnswerNo},
              {QMessageBox::Cancel, kAnswerCancel}};
  }
  return {{QMessageBox::Ok, kAnswerOk}};
}

// Qt reads "[*]" in a window title as the place of the modified mark; doubled, it stands for
// itself, so that the caption is shown as given.
QString TitleAsItStands(const std::string& caption) {
  return QString::fromStdString(caption).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

int ShowQtMessageBox(const MessageBoxRequest& request) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
    std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
    return DefaultAnswer(ButtonsOf(request.style));
  }
  QMessageBox box(static_cast<QWidget*>(request.owner));
  box.setObjectName(QStringLiteral("KtMessageBox"));
  box.setWindowTitle(TitleAsItStands(request.caption));
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromStdString(request.text));
  box.setIcon(QtIcon(IconOf(request.style)));
  const auto buttons = QtButtons(ButtonsOf(request.style));
  for (const auto& [button, answer] : buttons) box.addButton(button);
  box.setDefaultButton(buttons.front().first);
  box.setEscapeButton(buttons.back().first);
  NoEscape noEscape;
  if (ButtonsOf(request.style) == BoxButtons::kYesNo) box.installEventFilter(&noEscape);
  box.exec();
  const QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
  for (const auto& [button, answer] : buttons)
    if (button == clicked) return answer;
  // Rejected without a click (the box was closed from the program).
  return buttons.back().second;
}

}  // namespace

void InstallQtMessageBoxPresenter() {
  if (!InstallScriptedMessageBoxesIfAsked()) SetMessageBoxPresenter(ShowQtMessageBox);
}

int ShowOwnedMessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                        unsigned style) {
  return ShowMessageBox(MessageBoxRequest{BoxOwnerOf(owner), text, caption, style});
}

}  // namespace platform
