#include "runtime/nm_client.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "runtime/call_and_check.h"
#include "runtime/diag_log.h"
#include "runtime/locator_file.h"

namespace {

NmClient* g_sharedClient = nullptr;
NmErrorHandler* g_errorHandler = nullptr;

constexpr const char* kLocatorFileName = "ktnmd.dat";

// The first decimal number of the file (leading white space allowed), taken as a signed 16-bit
// value: the digits wrap modulo 65536 as they are read, so 70000 gives 4464.
std::optional<std::int16_t> ReadLocatorNumber(std::FILE* file) {
  int c = std::fgetc(file);
  while (c != EOF && std::isspace(c)) c = std::fgetc(file);
  bool negative = false;
  if (c == '-' || c == '+') {
    negative = c == '-';
    c = std::fgetc(file);
  }
  if (c == EOF || !std::isdigit(c)) return std::nullopt;
  std::uint32_t value = 0;
  while (c != EOF && std::isdigit(c)) {
    value = (value * 10 + static_cast<std::uint32_t>(c - '0')) & 0xFFFFu;
    c = std::fgetc(file);
  }
  if (negative) value = (0x10000u - value) & 0xFFFFu;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

void NotifyNmError(int code) {
  if (g_errorHandler != nullptr) g_errorHandler->OnNmError(code);
}

}  // namespace

void NmErrorHandler::OnNmError(int) {
  std::exit(2);
}

void NmSetErrorHandler(NmErrorHandler* handler) {
  g_errorHandler = handler;
}

NmClient* NmSharedClient() {
  return g_sharedClient;
}

std::optional<std::uint16_t> ReadNmLocatorPort(const char* path) {
  std::FILE* file = OpenLocatorFileForReading(path);
  if (file == nullptr) return std::nullopt;
  const std::optional<std::int16_t> number = ReadLocatorNumber(file);
  std::fclose(file);
  if (!number) return std::nullopt;
  return static_cast<std::uint16_t>(*number);
}

bool NmClient::Connect() {
  // A path that does not fit its buffer, or a file without a number, fails like a missing file:
  // at once and without a socket.
  if (!LocatorPath(kLocatorFileName, m_locatorPath, sizeof m_locatorPath)) return false;
  const std::optional<std::uint16_t> port = ReadNmLocatorPort(m_locatorPath);
  if (!port) return false;
  return m_connection.Open(*port);
}

int NmClient::Call(MessageWriter& request, MessageReader& reply) {
  return CallAndCheck(m_connection, request, reply, m_lastResult, NotifyNmError);
}

void NmEnsureClient() {
  if (g_sharedClient != nullptr) return;
  g_sharedClient = new NmClient();
  if (g_sharedClient->Connect()) return;
  LogMessage(0, "Failed to initialize communication with ktnmd");
  delete g_sharedClient;
  g_sharedClient = nullptr;
  if (g_errorHandler != nullptr) {
    g_errorHandler->OnNmError(1);
    return;
  }
  std::exit(2);
}
