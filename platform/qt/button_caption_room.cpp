/*
 * Subtracts what the button's own style reserves from its current width, so the result changes
 * with the style and with resizing.
 */
#include "platform/qt/button_caption_room.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace platform {

int ButtonCaptionRoom(const QAbstractButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  const QStyle* style = button->style();
  const bool radio = qobject_cast<const QRadioButton*>(button) != nullptr;
  if (radio || qobject_cast<const QCheckBox*>(button) != nullptr) {
    const int indicator = style->pixelMetric(
        radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, &option, button);
    const int spacing = style->pixelMetric(
        radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, &option,
        button);
    // Width 100, indicator 16 and spacing 6 leave 77; a button narrower than its parts gives a
    // negative result.
    return button->width() - indicator - spacing - 1;
  }
  const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
  // Width 100 with a frame of 2 leaves 100 - 4 - 2 = 94.
  return button->width() - 2 * frame - 2;
}

}  // namespace platform
