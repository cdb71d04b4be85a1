#pragma once
// The viewer's command line before the unit rule: its long words, taken out first as whole words,
// and its usage text. A new option of the viewer is one more entry of kViewerLongWords, which the
// program then asks for with words.Has("--its-word").
//
// What is not taken goes on to Qt, which takes its own options (-platform, -display, ...), and
// what Qt leaves is the unit rule's (unit_parameter.h). So `kestrix --version` never becomes a
// unit filter, while "-onode1" or "Opt -ONODE1" reach the rule as they stand.

#include <string>
#include <vector>

#include "platform/program_words.h"

inline constexpr const char* kViewerProgramName = "kestrix";

inline constexpr platform::LongWord kViewerLongWords[] = {
    platform::kHelpWord,
    platform::kVersionWord,
};

// `arguments` are those after the program's path.
platform::ProgramWords TakeViewerWords(const std::vector<std::string>& arguments);

std::string ViewerUsage();
