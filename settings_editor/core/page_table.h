#pragma once
// The six pages of the settings sheet in the order the sheet adds them: a page's number is its
// position, counting from 0, the number the catalogue and the model use. Each page has the title
// of its tab and the help document that its Help opens.

#include <array>

#include "settings_editor/core/settings_catalogue.h"

struct PageDescription {
  const char* className;
  int dialogTemplate;
  const char* tabTitle;
  const char* helpDocument;
};

extern const std::array<PageDescription, kPageCount> kPageTable;

// The application title, which every box of the editor carries as its caption.
inline constexpr char kEditorBoxCaption[] = "     ";
