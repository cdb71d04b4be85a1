#pragma once
// The network-manager client: one shared NmClient, created at the first procedure call that finds
// ktnmd and kept until the program ends, and one function per daemon procedure. Each function has
// a fixed outcome when no client could be made and another when the call fails. A program learns
// of failures through the NmErrorHandler it registers (code 1: no connection; code 2: the daemon
// refused a request); without one, a failed start-up ends the program with exit status 2.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "protocol/wire.h"
#include "runtime/locator_path.h"
#include "runtime/rpc_connection.h"

class NmErrorHandler {
 public:
  virtual ~NmErrorHandler() = default;
  // Ends the program with exit status 2, whatever the code.
  virtual void OnNmError(int code);
};

class NmClient {
 public:
  NmClient() = default;
  ~NmClient() = default;
  bool Connect();
  int Call(MessageWriter& request, MessageReader& reply);
  int LastResult() const { return m_lastResult; }
  RpcConnection& Connection() { return m_connection; }

 private:
  RpcConnection m_connection;
  int m_lastResult = 0;
  char m_locatorPath[kLocatorPathCapacity] = {};
};

// The port that a locator file names: its first decimal number (leading white space allowed),
// read as a signed 16-bit value, so that 70000 gives 4464 and -1 gives 65535. Nothing when the
// file cannot be opened or holds no number.
std::optional<std::uint16_t> ReadNmLocatorPort(const char* path);
// The same from an open locator file's text.
std::optional<std::uint16_t> ReadNmLocatorPort(std::FILE* file);

// The handler must outlive every later call; a later call replaces it.
void NmSetErrorHandler(NmErrorHandler* handler);
void NmEnsureClient();
// The shared client, or null.
NmClient* NmSharedClient();

// Reads an integer setting (kNmGetIntSetting); the default when the call fails.
int NmGetIntSetting(const char* section, const char* key, int defaultValue);
// Reads a text setting (kNmGetStringSetting); returns 1 in every case. The buffer follows
// GetStringInto's rule (no terminator for a value of capacity bytes or more); on a failed call the
// default is copied as strncpy does.
int NmGetStringSetting(const char* section, const char* key, const char* defaultValue, char* buffer,
                       int capacity);
// Locates a file (kNmQueryPath); copies what fits into out's capacity and always terminates.
void NmQueryPath(int selector, const char* fileName, char* out, int capacity);
// Stores an integer setting (kNmSetIntSetting); whether the daemon stored it.
bool NmSetIntSetting(const char* section, const char* key, int value);
// Stores a text setting (kNmSetStringSetting); whether the daemon stored it.
bool NmSetStringSetting(const char* section, const char* key, const char* value);
// The installation directory (kNmGetInstallDir), ending with "/"; copies what fits and always
// terminates.
void NmGetInstallDir(char* out, int capacity);

// Unit names are at most 8 characters; the buffer of ListUnits holds 9 bytes.
constexpr int kUnitNameCapacity = 9;
// One configured unit (kNmListUnits). True when the daemon returned one: its name (cut to 8
// characters, terminated) and the cursor for the next request. False on no further unit, on a
// failed call and on a reply that ends before the name.
bool ListUnits(std::int32_t cursor, std::int32_t* nextCursor, char* unitName);

// A daemon that never answers "no further unit" must not keep a list growing for ever.
constexpr std::size_t kUnitListLimit = 10000;
// The whole unit list from cursor 0, ending at the first ListUnits that returns false or after
// kUnitListLimit units.
std::vector<std::string> NmListAllUnits();
