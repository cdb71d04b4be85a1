/*
 * A modeless dialog built once around one text widget; ShowAlarm swaps the text and brings the box
 * to the front, and each show queues a screenshot check.
 */
#include "alarm_viewer/gui/alarm_detail_box.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/qt/screenshot.h"

namespace {

constexpr int kBoxWidth = 480;
constexpr int kBoxHeight = 220;

}  // namespace

AlarmDetailBox::AlarmDetailBox(QWidget* parent) : QDialog(parent), m_text(new QPlainTextEdit) {
  setObjectName(QStringLiteral("alarm-detail"));
  setWindowTitle(QStringLiteral("Alarm"));
  m_text->setObjectName(QStringLiteral("alarm-detail-text"));
  m_text->setReadOnly(true);
  // Set after setReadOnly, which resets these flags itself; the keyboard flag lets a part be
  // selected without a mouse.
  m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_text);
  layout->addWidget(buttons);
  resize(kBoxWidth, kBoxHeight);
}

void AlarmDetailBox::ShowAlarm(const std::string& text) {
  m_text->setPlainText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
  show();
  // show() does nothing for a box already open, so these two calls bring it out from behind other
  // windows.
  raise();
  activateWindow();
}

QString AlarmDetailBox::Text() const {
  return m_text->toPlainText();
}

void AlarmDetailBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Runs once control is back in the event loop; with `this` as context, the call is dropped if
  // the box is destroyed first.
  QTimer::singleShot(0, this,
                     [this] { platform::WriteScreenshotIfAsked(this, "kestrix", "alarm-detail"); });
}
