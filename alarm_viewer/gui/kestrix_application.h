#pragma once
// The viewer's start: the platform's message boxes and message facility installed, the unit
// parameter taken from the command line, the frame made (it registers with the process manager
// before it has a window), shown and painted, the start-up read, then the message loop until the
// frame closes.

#include "platform/local_clock.h"

class QApplication;

// The program's exit status. The clock gives the day read at the start.
int RunKestrix(QApplication& application,
               const platform::LocalClock& clock = platform::SystemLocalClock());
