#pragma once
// Accessible interfaces for two of Qt's widgets whose own ones misname them to a screen reader.
//
// Qt's interface of a button reports a checkable button as a radio button only while it is
// auto-exclusive, and as a check box otherwise: the radio buttons whose checking the window
// decides (a click does not check them by itself) reach the accessibility bus as check boxes.
// Here every radio button has the radio-button role, its checked state, and its click as the press
// and toggle actions.
//
// Qt's interface of a combo box names it, on Unix, by its current text, whatever its accessible
// name. Here a combo box with an accessible name is named by it; its current text is its value.

namespace platform {

// Installs both for every QRadioButton and QComboBox; later calls do nothing. Needs the
// application.
void InstallAccessibleInterfaces();

}  // namespace platform
