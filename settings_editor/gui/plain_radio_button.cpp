/*
 * Leaves the check state alone on a click and among sibling buttons.
 */
#include "settings_editor/gui/plain_radio_button.h"

PlainRadioButton::PlainRadioButton(QWidget* parent) : QRadioButton(parent) {
  setAutoExclusive(false);
}

void PlainRadioButton::nextCheckState() {}
