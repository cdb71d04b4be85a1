#pragma once
// The pager's scroll bar speaks Qt's slider actions; the pager takes the platform's nine scroll
// codes. Dragging the thumb is thumb tracking (nothing moves until the release, which is the
// thumb position).

#include <QAbstractSlider>

#include "alarm_viewer/core/page_state.h"

constexpr int ScrollCodeOfSliderAction(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
      return kScrollLineUp;
    case QAbstractSlider::SliderSingleStepAdd:
      return kScrollLineDown;
    case QAbstractSlider::SliderPageStepSub:
      return kScrollPageUp;
    case QAbstractSlider::SliderPageStepAdd:
      return kScrollPageDown;
    case QAbstractSlider::SliderMove:
      return kScrollThumbTrack;
    case QAbstractSlider::SliderToMinimum:
      return kScrollTop;
    case QAbstractSlider::SliderToMaximum:
      return kScrollBottom;
    default:
      return kScrollEnd;
  }
}

// The slider action that moves a scroll bar as `code` moves the pager; SliderNoAction for the
// thumb's codes, which no single action makes.
constexpr QAbstractSlider::SliderAction SliderActionOfScrollCode(int code) {
  constexpr QAbstractSlider::SliderAction kSteps[] = {
      QAbstractSlider::SliderSingleStepSub, QAbstractSlider::SliderSingleStepAdd,
      QAbstractSlider::SliderPageStepSub,   QAbstractSlider::SliderPageStepAdd,
      QAbstractSlider::SliderToMinimum,     QAbstractSlider::SliderToMaximum,
  };
  for (const QAbstractSlider::SliderAction action : kSteps)
    if (ScrollCodeOfSliderAction(action) == code) return action;
  return QAbstractSlider::SliderNoAction;
}
