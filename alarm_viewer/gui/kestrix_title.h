#pragma once
// The program's title: the window title and the caption of every box it shows, the print job's
// included.

inline constexpr const char* kKestrixTitle = "Kestrix";
