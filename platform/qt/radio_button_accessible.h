#pragma once
// Qt's own accessible interface of a button reports a checkable button as a radio button only
// while it is auto-exclusive, and as a check box otherwise; a screen reader then announces the
// radio buttons whose checking the window decides (a click that does not check by itself) as check
// boxes. This interface gives every radio button the radio-button role, with its checked state and
// its click as the press and toggle actions.

namespace platform {

// Installs the interface for every QRadioButton; later calls do nothing. Needs the application.
void InstallRadioButtonAccessible();

}  // namespace platform
