#pragma once
// Why a day's alarm log was not read, in the words the status line puts after the file's path:
// "not found", "is not a regular file (a FIFO)", "is too large (...)", "cannot be read (...)";
// empty when the file was read. Made from the read's own outcome, so that the status line says
// what the read met, not what the file looks like a moment later.

#include <string>

#include "platform/regular_file.h"

std::string DayFileProblem(const platform::FileOpenOutcome& outcome);
