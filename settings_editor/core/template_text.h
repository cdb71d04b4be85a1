#pragma once
// Template texts mark a mnemonic with "&" and write a shown ampersand as "&&". ShownText gives what
// a static text without a mnemonic shows: "&&" becomes "&", a single "&" disappears.

#include "platform/dialog_template.h"

using platform::ShownText;
