#pragma once
// Numbers are held as the text that a page shows and become integers only when they are saved or
// clamped; the text is read back with platform::AtoiValue (platform/atoi_value.h).

#include <string>

// Base 10, with a minus sign for a negative value.
std::string DecimalText(int value);
