/*
 * Turns parsed seed sections into store writes inside one transaction, so a bad entry anywhere
 * leaves the store as it was. ImportSeedFile reads and parses the whole text before the store is
 * touched, then hands the sections to ImportSeed, which brackets ImportSections with Begin and
 * Commit or Rollback. Values are checked while writing goes on, so earlier sections may already be
 * written when a later one fails. The first failure stops the import, and its message travels up
 * through the shared Failure object.
 */
#include "daemons/ktnmd/seed_import.h"

#include <strings.h>

#include "platform/regular_file.h"
#include "platform/strict_decimal.h"

namespace ktnmd {
namespace {

constexpr std::string_view kUnitPrefix = "Unit:";

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

struct Failure {
  const std::string& source;
  std::string* error;
  bool operator()(int line, const std::string& message) const {
    if (error) {
      std::string text = source;
      if (line > 0) text.append(":").append(std::to_string(line));
      *error = text.append(": ").append(message);
    }
    return false;
  }
};

// The limit itself is accepted; on failure `out` keeps its old value.
bool ReadBoundedNumber(const SeedEntry& entry, int limit, int& out, const Failure& fail) {
  const std::optional<std::int32_t> number =
      platform::ParseDecimalInt32(entry.value, platform::SurroundingBlanks::Allowed);
  if (!number || *number < 0 || *number > limit)
    return fail(entry.line, entry.key + " must be a number from 0 to " + std::to_string(limit));
  out = *number;
  return true;
}

bool ReadUnit(const SeedSection& section, UnitRecord& unit, const Failure& fail) {
  unit = UnitRecord{};
  unit.name = section.name.substr(kUnitPrefix.size());
  if (unit.name.empty() || unit.name.size() > kUnitNameLimit)
    return fail(section.line,
                "a unit name has 1 to " + std::to_string(kUnitNameLimit) + " characters");
  // An attribute given twice takes its last value.
  for (const SeedEntry& entry : section.entries) {
    const std::string_view key = entry.key;
    if (SameName(key, "Address")) {
      unit.address = entry.value;
    } else if (SameName(key, "Model")) {
      unit.model = entry.value;
    } else if (SameName(key, "Gateway")) {
      unit.gateway = entry.value;
    } else if (SameName(key, "Type")) {
      if (!ReadBoundedNumber(entry, 255, unit.type, fail)) return false;
    } else if (SameName(key, "Status")) {
      if (!ReadBoundedNumber(entry, 255, unit.status, fail)) return false;
    } else if (key.size() == 5 && SameName(key.substr(0, 4), "Dlci") && key[4] >= '1' &&
               key[4] < '1' + kUnitDlciCount) {
      // The digit counts from 1 and the array from 0: "Dlci3" fills dlci[2], while "Dlci6" fails
      // the range test above and is refused as unknown.
      if (!ReadBoundedNumber(entry, 65535, unit.dlci[key[4] - '1'], fail)) return false;
    } else {
      return fail(entry.line, "unknown unit attribute " + entry.key +
                                  " (Address, Model, Gateway, Type, Dlci1..Dlci5, Status)");
    }
  }
  return true;
}

bool ImportSections(NmStore& store, const std::vector<SeedSection>& sections, const Failure& fail) {
  for (const SeedSection& section : sections) {
    for (const SeedEntry& entry : section.entries) {
      if (entry.value.size() > kSeedValueLimit)
        return fail(entry.line,
                    "a value has at most " + std::to_string(kSeedValueLimit) + " characters");
    }
    const bool isUnit =
        section.name.size() >= kUnitPrefix.size() &&
        SameName(std::string_view(section.name).substr(0, kUnitPrefix.size()), kUnitPrefix);
    if (isUnit) {
      UnitRecord unit;
      if (!ReadUnit(section, unit, fail)) return false;
      // Written only once the whole section has been read; a section without entries still stores
      // its unit.
      if (!store.PutUnit(unit)) return fail(section.line, "cannot store: " + store.LastError());
      continue;
    }
    for (const SeedEntry& entry : section.entries) {
      const std::optional<std::int32_t> number =
          platform::ParseDecimalInt32(entry.value, platform::SurroundingBlanks::Allowed);
      const bool stored = number ? store.SetInteger(section.name, entry.key, *number)
                                 : store.SetText(section.name, entry.key, entry.value);
      if (!stored) return fail(entry.line, "cannot store: " + store.LastError());
    }
  }
  return true;
}

}  // namespace

bool ImportSeed(NmStore& store, const std::vector<SeedSection>& sections, const std::string& source,
                std::string* error) {
  const Failure fail{source, error};
  if (!store.Begin()) return fail(0, "cannot start the import: " + store.LastError());
  if (!ImportSections(store, sections, fail)) {
    // Undoes the sections written before the failing one.
    store.Rollback();
    return false;
  }
  if (!store.Commit()) {
    // Copied before the rollback, which runs on the same connection and could replace the error
    // text.
    const std::string reason = store.LastError();
    store.Rollback();
    return fail(0, "cannot commit the import: " + reason);
  }
  return true;
}

bool ImportSeedFile(NmStore& store, const std::string& path, std::string* error) {
  std::string text;
  const platform::FileOpenOutcome read =
      platform::ReadRegularFile(path, platform::kDaemonInputFileSizeLimit, text);
  if (!read.Opened()) {
    // The reason already starts with the path, so it isn't added here.
    if (error) *error = "cannot read the seed file " + read.reason;
    return false;
  }
  std::vector<SeedSection> sections;
  if (!ParseSeed(text, path, sections, error)) return false;
  return ImportSeed(store, sections, path, error);
}

}  // namespace ktnmd
