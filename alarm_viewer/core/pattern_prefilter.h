#pragma once
// RequiredLiteral: a piece of text that every line a regular expression matches must hold
// (compared without regard to letter case), so that a search looks for that literal first and
// runs the pattern only on the lines that hold it. RE2's own analysis finds the literals a pattern
// needs ("port ", " dlci 50", " inactive" for `Port [0-9]+ DLCI 50[0-9] inactive`); of those that
// every match needs, the rarest in a sample of the text is taken. Empty when the pattern needs
// none (`x*`, `a|b`): then every line is matched against the pattern.

#include <string>
#include <string_view>

#include "alarm_viewer/core/text_query.h"

std::string RequiredLiteral(std::string_view pattern, TextQueryOptions options,
                            std::string_view sample);
