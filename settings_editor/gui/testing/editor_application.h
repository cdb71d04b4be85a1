#pragma once
// The QApplication of an editor test program, made on first use with the program's arguments
// taken as empty, and the Qt message facility installed in it, as pellaro installs both before the
// runtime library's first use. Both live until the test program ends.

class QApplication;

namespace editor_testing {

QApplication& EditorApplication();

}  // namespace editor_testing
