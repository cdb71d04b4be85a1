#pragma once
// The diagnostic log: one plain-text trace per program, in the "logs" folder of the installation
// directory, rolled over to a ".old" file past its size limit. Nothing stays open between lines:
// every line opens the file, appends and closes it. Lines end with CR LF on disk. Before LogInit
// the log is silent. The current level starts at 0; a line is written when its level is at most
// the current level, and the level is tested before anything is formatted.

#include <cstdarg>

#include "platform/local_clock.h"
#include "platform/log_files.h"

// The file access and the clock stay in use until the next LogInit and must live that long.
void LogInit(const char* fileName, const char* tag, long sizeLimit, int flags,
             platform::LogFiles& files = platform::SystemLogFiles(),
             const platform::LocalClock& clock = platform::SystemLocalClock());
void LogSetLevel(int level);
void LogMessage(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void LogWrite(const char* format, va_list arguments);
void LogRollOver();

// The log path that LogInit set up; empty before.
const char* LogPath();
int LogLevel();
