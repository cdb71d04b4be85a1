// Feeds arbitrary bytes to MessageReader: the first byte chooses the order of the gets, the rest
// is the body. No get may read outside the body, whatever it holds.

#include <cstdint>
#include <cstring>

#include "protocol/wire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  unsigned plan = data[0];
  MessageReader reader;
  auto* block = new unsigned char[size - 1];
  if (size > 1) std::memcpy(block, data + 1, size - 1);
  reader.Adopt(block, static_cast<std::int32_t>(size - 1));
  for (int step = 0; step < 64 && reader.Remaining() > 0; ++step) {
    switch ((plan + static_cast<unsigned>(step)) % 6) {
      case 0: {
        bool value;
        reader.GetBool(value);
        break;
      }
      case 1: {
        std::int32_t value;
        reader.GetInt32(value);
        break;
      }
      case 2: {
        std::uint16_t value;
        reader.GetUInt16(value);
        break;
      }
      case 3: {
        std::uint8_t value;
        reader.GetUInt8(value);
        break;
      }
      case 4: {
        char* text = nullptr;
        if (reader.GetString(text)) delete[] text;
        break;
      }
      default: {
        char buffer[9];
        reader.GetStringInto(buffer, sizeof buffer);
        break;
      }
    }
    plan = plan * 33 + 7;
  }
  reader.Release();
  return 0;
}
