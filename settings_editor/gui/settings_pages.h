#pragma once
// The sheet's six pages, made in sheet order.

#include <QWidget>
#include <array>

#include "settings_editor/core/settings_catalogue.h"
#include "settings_editor/gui/property_page.h"

// The six pages in sheet order, owned by `parent` (Qt's ownership).
std::array<CPropertyPage*, kPageCount> MakeSettingsPages(PageSheet& sheet,
                                                         QWidget* parent = nullptr);
