#pragma once
// The width a button leaves for its caption: a check box's or radio button's beside its indicator
// with a pixel to spare, any other button's inside its frame with a pixel to spare on each side.
// Both the placing of a template's buttons and the tests' check for cut captions measure with it.

class QAbstractButton;

namespace platform {

int ButtonCaptionRoom(const QAbstractButton* button);

}  // namespace platform
