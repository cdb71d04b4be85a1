#pragma once
// Reading a request's string arguments on the daemon side. MessageReader::GetString hands out a
// NUL-terminated copy, whose length ends at the first NUL byte it holds; a daemon must keep every
// byte of what it stores (a scrambled community name may hold any byte), so this reads the same
// field into a std::string of its exact length (MessageReader::GetString's std::string form).

#include <string>

#include "protocol/wire.h"

namespace daemons {

// The same checks as MessageReader::GetString: false with nothing moved when the length field is
// missing; false with the cursor just past the length field when the length is negative or more
// bytes are announced than remain.
bool GetWireString(MessageReader& reader, std::string& out);

}  // namespace daemons
