#pragma once
// The editor's command line: its long words, taken out as whole words before Qt sees the rest
// (Qt takes its own options; the editor reads no other argument), and its usage text.

#include <string>

#include "platform/program_words.h"

inline constexpr const char* kEditorProgramName = "pellaro";

inline constexpr platform::LongWord kEditorLongWords[] = {
    platform::kHelpWord,
    platform::kVersionWord,
};

std::string EditorUsage();
