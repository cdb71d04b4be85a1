/*
 * Keeps answers under a section and key, with hash and equality folding A to Z alike so that names
 * differing only in ASCII case share one entry. Find searches with views and builds no strings,
 * while Remember makes its own copies. Once a limit is reached Remember silently does nothing, and
 * that setting stays a miss.
 */
#include "daemons/ktnmd/snapshot_setting_memo.h"

namespace ktnmd {
namespace {

unsigned char Folded(char c) {
  // Going through unsigned char keeps bytes above 0x7F from turning negative in the hash.
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

bool FoldedEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Folded(a[i]) != Folded(b[i])) return false;
  }
  return true;
}

// FNV-1a over the folded bytes; the section's length keeps "ab"/"c" apart from "a"/"bc".
std::size_t FoldedHashOf(std::string_view section, std::string_view key) {
  std::size_t hash = 14695981039346656037ull ^ section.size();
  for (const std::string_view part : {section, key}) {
    for (const char c : part) hash = (hash ^ Folded(c)) * 1099511628211ull;
  }
  return hash;
}

}  // namespace

std::size_t SnapshotSettingMemo::FoldedHash::operator()(const Name& name) const {
  return FoldedHashOf(name.section, name.key);
}

bool SnapshotSettingMemo::FoldedEqual::operator()(const Name& a, const Name& b) const {
  return FoldedEquals(a.section, b.section) && FoldedEquals(a.key, b.key);
}

const std::optional<SettingValue>* SnapshotSettingMemo::Find(std::string_view section,
                                                             std::string_view key) const {
  const auto found = m_answers.find(Name{section, key});
  return found == m_answers.end() ? nullptr : &found->second;
}

void SnapshotSettingMemo::Remember(std::string_view section, std::string_view key,
                                   const std::optional<SettingValue>& value) {
  // Nothing stored is an answer too: it is remembered, and only its names count towards the bytes.
  const std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
  const std::size_t bytes = section.size() + key.size() + (text != nullptr ? text->size() : 0);
  // With 262000 bytes held, a 200-byte answer would pass 262144 and is dropped, though a smaller
  // one still fits.
  if (m_answers.size() >= kCapacity || m_bytes + bytes > kByteCapacity) return;
  // Only a new name adds bytes, so remembering it again is not counted twice.
  if (m_answers.insert_or_assign(StoredName{std::string(section), std::string(key)}, value).second)
    m_bytes += bytes;
}

}  // namespace ktnmd
