#pragma once
// SnapshotSettingMemo remembers the answers that the setting reads of one read transaction got.
// Every read of a transaction sees the same snapshot, so a second read of the same setting would
// run its statement only to find the same answer: on a busy daemon, whose clients keep reading the
// same few settings, most reads are such repeats. The store empties the memo whenever its read
// transaction ends, so an answer never outlives the snapshot it was read from.
//
// Names match as the store's do: without regard to ASCII case, every other byte exact (a name
// holding a NUL byte is no setting, so never reaches the memo).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "daemons/ktnmd/setting_value.h"

namespace ktnmd {

class SnapshotSettingMemo {
 public:
  // A store whose clients read a great many different settings, or long texts, would otherwise
  // grow the memo for the length of a transaction; past this many answers, or this many bytes of
  // names and texts, further answers are not remembered.
  static constexpr std::size_t kCapacity = 1024;
  static constexpr std::size_t kByteCapacity = 256 * 1024;

  // Null when this setting has not been read in this snapshot; else what the read found
  // (nullopt for nothing stored).
  const std::optional<SettingValue>* Find(std::string_view section, std::string_view key) const;
  void Remember(std::string_view section, std::string_view key,
                const std::optional<SettingValue>& value);
  void Clear() {
    m_answers.clear();
    m_bytes = 0;
  }
  std::size_t Size() const { return m_answers.size(); }

 private:
  struct Name {
    std::string_view section;
    std::string_view key;
  };
  struct StoredName {
    std::string section;
    std::string key;
  };
  struct FoldedHash {
    using is_transparent = void;
    std::size_t operator()(const Name& name) const;
    std::size_t operator()(const StoredName& name) const {
      return (*this)(Name{name.section, name.key});
    }
  };
  struct FoldedEqual {
    using is_transparent = void;
    bool operator()(const Name& a, const Name& b) const;
    bool operator()(const StoredName& a, const StoredName& b) const {
      return (*this)(Name{a.section, a.key}, Name{b.section, b.key});
    }
    bool operator()(const Name& a, const StoredName& b) const {
      return (*this)(a, Name{b.section, b.key});
    }
    bool operator()(const StoredName& a, const Name& b) const {
      return (*this)(Name{a.section, a.key}, b);
    }
  };

  std::unordered_map<StoredName, std::optional<SettingValue>, FoldedHash, FoldedEqual> m_answers;
  std::size_t m_bytes = 0;
};

}  // namespace ktnmd
