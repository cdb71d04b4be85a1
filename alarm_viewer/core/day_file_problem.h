#pragma once
// Why a day's alarm log cannot be read, in the words the status line uses: "not found", "is not a
// regular file", "cannot be read: <the system's reason>"; empty when the file is there to read.
// The one place that turns a file's state into that reason, so that the read's own outcome can
// take its place without the status line changing.

#include <string>

std::string DayFileProblem(const std::string& path);
