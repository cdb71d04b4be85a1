#pragma once
// The initial unit filter from the command line. The arguments alone (the program's path left out,
// since paths here routinely hold "-" and may hold a capital "O") are joined by single blanks; when
// that text holds a "-" anywhere, the parameter is everything after its first capital "O", or the
// whole text when it has none; without a "-" it is empty. So "-ONODE1" gives NODE1.

#include <string>
#include <vector>

std::string UnitParameter(const std::vector<std::string>& arguments);
