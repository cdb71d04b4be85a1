// The seed import over any text: ParseSeed takes its shape, ImportSeed stores it all or nothing
// in a real store (a SQLite file in a directory of the run's own, kept for the whole run). After
// every input each setting the seed names holds what the seed last gave it when the import
// succeeded, and what it held before when the import was refused.

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "daemons/ktnmd/nm_store.h"
#include "daemons/ktnmd/seed_file.h"
#include "daemons/ktnmd/seed_import.h"
#include "fuzz/ascii_folded.h"
#include "fuzz/fuzz_check.h"
#include "platform/strict_decimal.h"
#include "testing/temp_directory.h"

namespace {

using fuzz::Check;
using fuzz::Folded;
using ktnmd::SettingValue;

struct Store {
  kt_testing::TempDirectory directory;
  std::unique_ptr<ktnmd::NmStore> store;
  // What the store holds, by folded section and key, as the successful imports left it.
  std::map<std::pair<std::string, std::string>, SettingValue> model;
};

Store* g_store = nullptr;

Store& TheStore() {
  if (g_store) return *g_store;
  g_store = new Store;
  std::string error;
  g_store->store = ktnmd::NmStore::Open(g_store->directory.File("store.db"), &error);
  Check(g_store->store != nullptr);
  // The store closes before its directory goes.
  std::atexit([] {
    delete g_store;
    g_store = nullptr;
  });
  return *g_store;
}

bool IsUnitSection(const std::string& name) {
  return name.size() >= 5 && Folded(name.substr(0, 5)) == "unit:";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Store& store = TheStore();
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<ktnmd::SeedSection> sections;
  std::string error;
  if (!ktnmd::ParseSeed(text, "seed.ini", sections, &error)) {
    Check(error.rfind("seed.ini:", 0) == 0);
    return 0;
  }
  // What a successful import must leave: the last value the seed gives each name.
  std::map<std::pair<std::string, std::string>, SettingValue> given;
  for (const ktnmd::SeedSection& section : sections) {
    if (IsUnitSection(section.name)) continue;
    for (const ktnmd::SeedEntry& entry : section.entries) {
      const std::optional<std::int32_t> number =
          platform::ParseDecimalInt32(entry.value, platform::SurroundingBlanks::Allowed);
      given[{Folded(section.name), Folded(entry.key)}] =
          number ? SettingValue(std::int64_t{*number}) : SettingValue(entry.value);
    }
  }
  const bool imported = ktnmd::ImportSeed(*store.store, sections, "seed.ini", &error);
  if (imported) {
    for (const auto& [name, value] : given) store.model[name] = value;
  } else {
    Check(error.rfind("seed.ini", 0) == 0);
  }
  for (const auto& [name, value] : given) {
    if (!ktnmd::NmStore::IsSettingName(name.first) || !ktnmd::NmStore::IsSettingName(name.second))
      continue;
    std::optional<SettingValue> stored;
    Check(store.store->GetSetting(name.first, name.second, stored));
    const auto known = store.model.find(name);
    Check(known == store.model.end() ? !stored.has_value() : stored == known->second);
  }
  return 0;
}
