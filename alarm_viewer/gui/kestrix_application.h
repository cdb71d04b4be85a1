#pragma once
// The viewer's start: the platform's message boxes and message facility installed, the unit
// parameter taken from the command line, the frame made (it registers with the process manager
// before it has a window), shown and painted, the start-up read, then the message loop until the
// frame closes.

class QApplication;

// The program's exit status.
int RunKestrix(QApplication& application);
