#pragma once
// The focused control is always visibly marked. Qt's styles draw the focus frame of a button, a
// check box or a tab only once the operator has moved the focus by keyboard in that window, so a
// window opened with the focus in a control, or clicked into, shows no mark until Tab is pressed.
// MarkFocusAlways has every window of the application draw it from the first focus on.

namespace platform {

// Installs the marking for the whole application; later calls do nothing. Needs the application.
void MarkFocusAlways();

}  // namespace platform
