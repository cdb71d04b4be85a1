/*
 * Decodes a length-prefixed string straight from the reader's cursor, checking the announced
 * length against the bytes left before copying.
 */
#include "daemons/server/request_fields.h"

#include <cstdint>

namespace daemons {

bool GetWireString(MessageReader& reader, std::string& out) {
  if (reader.Remaining() < 2) return false;
  // Read as signed, so 80 00 and above turn negative and are refused below.
  const auto length = static_cast<std::int16_t>((reader.cursor[0] << 8) | reader.cursor[1]);
  reader.cursor += 2;
  if (length < 0 || length > reader.Remaining()) return false;
  out.assign(reinterpret_cast<const char*>(reader.cursor), static_cast<std::size_t>(length));
  reader.cursor += length;
  return true;
}

}  // namespace daemons
