#include "platform/environment.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace platform {
namespace {

std::string WithTrailingSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

std::string HomeDirectory() {
  // Without a usable HOME the password database decides, then the root.
  if (auto home = GetEnvironment("HOME"); home && !home->empty()) return *home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "/";
}

}  // namespace

std::string HostName() {
  char host[HOST_NAME_MAX + 1] = {};
  if (::gethostname(host, sizeof host - 1) != 0) return {};
  return host;
}

std::optional<std::string> GetEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable gives nullopt, an empty one an empty string; the callers tell them apart.
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::string ProfileDirectory() {
  if (auto dir = GetEnvironment("KT_PROFILE_DIR"); dir && !dir->empty())
    return WithTrailingSlash(*dir);
  // "/c" gives "/c/quillon/", whereas KT_PROFILE_DIR gets no subdirectory.
  if (auto config = GetEnvironment("XDG_CONFIG_HOME"); config && !config->empty())
    return WithTrailingSlash(*config) + "quillon/";
  return WithTrailingSlash(HomeDirectory()) + ".config/quillon/";
}

std::string LocatorDirectory() {
  // No emptiness test here: an empty $TEMP is returned as an empty string.
  if (auto temp = GetEnvironment("TEMP")) return *temp;
  if (auto runtime = GetEnvironment("XDG_RUNTIME_DIR"); runtime && !runtime->empty())
    return WithTrailingSlash(*runtime);
  return DefaultLocatorDirectory();
}

std::string DefaultLocatorDirectory() {
  return "/tmp/quillon-" + std::to_string(getuid()) + "/";
}

std::string DefaultInstallDirectory() {
  return WithTrailingSlash(HomeDirectory()) + "tavrin/";
}

}  // namespace platform
