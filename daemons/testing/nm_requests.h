#pragma once
// Raw request bodies of the network manager's procedures and a field-by-field reader of their
// replies, for tests and benchmarks that talk to ktnmd below the client library.

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/wire.h"

namespace daemons::testing {

using Bytes = std::vector<unsigned char>;

Bytes GetIntRequest(const std::string& section, const std::string& key, std::int32_t fallback);
Bytes GetStringRequest(const std::string& section, const std::string& key,
                       const std::string& fallback);
Bytes SetIntRequest(const std::string& section, const std::string& key, std::int32_t value);
Bytes SetStringRequest(const std::string& section, const std::string& key,
                       const std::string& value);
Bytes QueryPathRequest(std::int32_t selector, const std::string& fileName);
Bytes InstallDirRequest();
Bytes ListUnitsRequest(std::int32_t cursor);

// Reads a reply's fields in order; a field that is not there fails the running test.
class ReplyFields {
 public:
  explicit ReplyFields(const Bytes& body);
  std::int32_t Int();
  bool Bool();
  std::string String();
  std::int32_t Left() const { return m_reader.Remaining(); }

 private:
  MessageReader m_reader;
};

}  // namespace daemons::testing
