#include "daemons/server/request_fields.h"

namespace daemons {

bool GetWireString(MessageReader& reader, std::string& out) {
  return reader.GetString(out);
}

}  // namespace daemons
