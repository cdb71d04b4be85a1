// The network-manager procedures: each builds its request, makes one call on the shared client
// and reads its results, with its fixed outcomes when there is no client and when the call fails.
// A reply that ends before the procedure's value gives the call-failed outcome.

#include <algorithm>
#include <cstring>

#include "runtime/nm_client.h"
#include "runtime/nm_protocol.h"

namespace {

// The shared client, made on first use; null when ktnmd cannot be reached.
NmClient* Client() {
  NmEnsureClient();
  return NmSharedClient();
}

// Copies what fits of a received string into out and always terminates.
void CopyBounded(const char* text, char* out, int capacity) {
  if (capacity <= 0) return;
  const std::size_t n = std::min(std::strlen(text), static_cast<std::size_t>(capacity - 1));
  std::memcpy(out, text, n);
  out[n] = '\0';
}

// A reply string copied into out, or the empty string when the call failed or the reply ends
// before it.
void ReceivePath(NmClient& client, MessageWriter& request, char* out, int capacity) {
  MessageReader reply;
  char* text = nullptr;
  if (client.Call(request, reply) >= 0 && reply.GetString(text)) {
    CopyBounded(text, out, capacity);
    delete[] text;
  } else if (capacity > 0) {
    out[0] = '\0';
  }
  reply.Release();
}

// The boolean that a setting write answers; false when the call failed or the reply ends first.
bool ReceiveBool(NmClient& client, MessageWriter& request) {
  MessageReader reply;
  bool value = false;
  if (client.Call(request, reply) < 0 || !reply.GetBool(value)) value = false;
  reply.Release();
  return value;
}

}  // namespace

int NmGetIntSetting(const char* section, const char* key, int defaultValue) {
  NmClient* client = Client();
  if (client == nullptr) return defaultValue;
  MessageWriter request;
  request.PutInt32(kNmGetIntSetting);
  request.PutString(section);
  request.PutString(key);
  request.PutInt32(defaultValue);
  MessageReader reply;
  std::int32_t value = defaultValue;
  if (client->Call(request, reply) < 0 || !reply.GetInt32(value)) value = defaultValue;
  reply.Release();
  return value;
}

int NmGetStringSetting(const char* section, const char* key, const char* defaultValue, char* buffer,
                       int capacity) {
  NmClient* client = Client();
  if (client == nullptr) return 1;
  MessageWriter request;
  request.PutInt32(kNmGetStringSetting);
  request.PutString(section);
  request.PutString(key);
  request.PutString(defaultValue);
  MessageReader reply;
  if ((client->Call(request, reply) < 0 || !reply.GetStringInto(buffer, capacity)) &&
      capacity > 0) {
    std::strncpy(buffer, defaultValue == nullptr ? "" : defaultValue,
                 static_cast<std::size_t>(capacity));
  }
  reply.Release();
  return 1;
}

void NmQueryPath(int selector, const char* fileName, char* out, int capacity) {
  NmClient* client = Client();
  if (client == nullptr) return;
  MessageWriter request;
  request.PutInt32(kNmQueryPath);
  request.PutInt32(selector);
  request.PutString(fileName);
  ReceivePath(*client, request, out, capacity);
}

bool NmSetIntSetting(const char* section, const char* key, int value) {
  NmClient* client = Client();
  if (client == nullptr) return false;
  MessageWriter request;
  request.PutInt32(kNmSetIntSetting);
  request.PutString(section);
  request.PutString(key);
  request.PutInt32(value);
  return ReceiveBool(*client, request);
}

bool NmSetStringSetting(const char* section, const char* key, const char* value) {
  NmClient* client = Client();
  // Nothing was written, so nothing is reported as written.
  if (client == nullptr) return false;
  MessageWriter request;
  request.PutInt32(kNmSetStringSetting);
  request.PutString(section);
  request.PutString(key);
  request.PutString(value);
  return ReceiveBool(*client, request);
}

void NmGetInstallDir(char* out, int capacity) {
  NmClient* client = Client();
  if (client == nullptr) return;
  MessageWriter request;
  request.PutInt32(kNmGetInstallDir);
  ReceivePath(*client, request, out, capacity);
}

bool ListUnits(std::int32_t cursor, std::int32_t* nextCursor, char* unitName) {
  NmClient* client = Client();
  if (client == nullptr) return false;
  MessageWriter request;
  request.PutInt32(kNmListUnits);
  request.PutInt32(cursor);
  MessageReader reply;
  bool found = false;
  std::int32_t next = 0;
  char name[kUnitNameCapacity] = {};
  // The attributes after the name are not the viewer's business and stay unread.
  const bool listed = client->Call(request, reply) >= 0 && reply.GetBool(found) && found &&
                      reply.GetInt32(next) && reply.GetStringInto(name, kUnitNameCapacity);
  reply.Release();
  if (!listed) return false;
  name[kUnitNameCapacity - 1] = '\0';  // names are at most 8 characters
  if (nextCursor != nullptr) *nextCursor = next;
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
