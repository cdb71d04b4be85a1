// The network-manager procedures: each builds its request, makes one call on the shared client
// and reads its results, with its fixed outcomes when there is no client and when the call fails.
// A reply that ends before the procedure's value gives the call-failed outcome.

#include <algorithm>
#include <cstring>
#include <string>

#include "protocol/nm_protocol.h"
#include "runtime/nm_client.h"

namespace {

// The shared client, made on first use; null when ktnmd cannot be reached.
NmClient* Client() {
  NmEnsureClient();
  return NmSharedClient();
}

// A request's text argument: a null one goes out as the empty string.
std::string Argument(const char* text) {
  return text == nullptr ? std::string() : std::string(text);
}

// Copies what fits of a received string, up to its first NUL, into out and always terminates.
void CopyBounded(const std::string& text, char* out, int capacity) {
  if (capacity <= 0) return;
  const std::size_t n = std::min(std::strlen(text.c_str()), static_cast<std::size_t>(capacity - 1));
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

// MessageReader::GetStringInto's rule for a received string: min(capacity, length) bytes, and a
// terminator only when the string is shorter than the capacity.
void CopyUnterminated(const std::string& text, char* buffer, int capacity) {
  const int length = static_cast<int>(text.size());
  const int copied = std::min(std::max(capacity, 0), length);
  if (copied > 0) std::memcpy(buffer, text.data(), static_cast<std::size_t>(copied));
  if (length < capacity) buffer[length] = '\0';
}

// Encodes the request, makes the call and decodes the reply into `reply`; false when the call
// failed or the reply ends before its last field.
template <class Request, class Reply>
bool CallProcedure(NmClient& client, const Request& request, Reply& reply) {
  MessageWriter writer;
  protocol::EncodeRequest(writer, request);
  MessageReader reader;
  const bool decoded = client.Call(writer, reader) >= 0 && protocol::Decode(reader, reply);
  reader.Release();
  return decoded;
}

// A reply string copied into out, or the empty string when the call failed or the reply ends
// before it.
template <class Request>
void ReceivePath(NmClient& client, const Request& request, char* out, int capacity) {
  protocol::NmTextReply reply;
  if (CallProcedure(client, request, reply)) {
    CopyBounded(reply.text, out, capacity);
  } else if (capacity > 0) {
    out[0] = '\0';
  }
}

// The flag that a setting write answers; false when the call failed or the reply ends first.
template <class Request>
bool ReceiveStored(NmClient& client, const Request& request) {
  protocol::NmStoredReply reply;
  return CallProcedure(client, request, reply) && reply.stored;
}

}  // namespace

int NmGetIntSetting(const char* section, const char* key, int defaultValue) {
  NmClient* client = Client();
  if (client == nullptr) return defaultValue;
  protocol::NmIntReply reply;
  if (!CallProcedure(
          *client, protocol::NmGetIntSettingRequest{Argument(section), Argument(key), defaultValue},
          reply))
    return defaultValue;
  return reply.value;
}

int NmGetStringSetting(const char* section, const char* key, const char* defaultValue, char* buffer,
                       int capacity) {
  NmClient* client = Client();
  if (client == nullptr) return 1;
  protocol::NmTextReply reply;
  if (CallProcedure(*client,
                    protocol::NmGetStringSettingRequest{Argument(section), Argument(key),
                                                        Argument(defaultValue)},
                    reply)) {
    CopyUnterminated(reply.text, buffer, capacity);
  } else if (capacity > 0) {
    std::strncpy(buffer, defaultValue == nullptr ? "" : defaultValue,
                 static_cast<std::size_t>(capacity));
  }
  return 1;
}

void NmQueryPath(int selector, const char* fileName, char* out, int capacity) {
  NmClient* client = Client();
  if (client == nullptr) return;
  ReceivePath(*client, protocol::NmQueryPathRequest{selector, Argument(fileName)}, out, capacity);
}

bool NmSetIntSetting(const char* section, const char* key, int value) {
  NmClient* client = Client();
  if (client == nullptr) return false;
  return ReceiveStored(*client,
                       protocol::NmSetIntSettingRequest{Argument(section), Argument(key), value});
}

bool NmSetStringSetting(const char* section, const char* key, const char* value) {
  NmClient* client = Client();
  // Nothing was written, so nothing is reported as written.
  if (client == nullptr) return false;
  return ReceiveStored(*client, protocol::NmSetStringSettingRequest{
                                    Argument(section), Argument(key), Argument(value)});
}

void NmGetInstallDir(char* out, int capacity) {
  NmClient* client = Client();
  if (client == nullptr) return;
  ReceivePath(*client, protocol::NmGetInstallDirRequest{}, out, capacity);
}

bool ListUnits(std::int32_t cursor, std::int32_t* nextCursor, char* unitName) {
  NmClient* client = Client();
  if (client == nullptr) return false;
  MessageWriter writer;
  protocol::EncodeRequest(writer, protocol::NmListUnitsRequest{cursor});
  MessageReader reader;
  protocol::NmListUnitsReply reply;
  // The attributes after the name are not the viewer's business and stay unread.
  const bool listed = client->Call(writer, reader) >= 0 && protocol::DecodeUnitName(reader, reply);
  reader.Release();
  if (!listed) return false;
  // Names are at most 8 characters; the rest of the buffer stays zero.
  char name[kUnitNameCapacity] = {};
  std::memcpy(name, reply.unit.name.data(),
              std::min(reply.unit.name.size(), static_cast<std::size_t>(kUnitNameCapacity - 1)));
  if (nextCursor != nullptr) *nextCursor = reply.unit.nextCursor;
  std::memcpy(unitName, name, kUnitNameCapacity);
  return true;
}
std::vector<std::string> NmListAllUnits() {
  std::vector<std::string> units;
  std::int32_t cursor = 0;
  char name[kUnitNameCapacity];
  while (units.size() < kUnitListLimit) {
    std::int32_t next = 0;
    if (!ListUnits(cursor, &next, name)) break;
    units.emplace_back(name);
    cursor = next;
  }
  return units;
}
