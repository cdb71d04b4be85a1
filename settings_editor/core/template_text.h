#pragma once
// Template texts mark a mnemonic with "&" and write a shown ampersand as "&&". ShownText gives what
// a static text without a mnemonic shows: "&&" becomes "&", a single "&" disappears.

#include <string>
#include <string_view>

std::string ShownText(std::string_view templateText);
