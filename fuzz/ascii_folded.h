#pragma once
// The case rule the models hold names to: sections and keys compare with ASCII letters folded,
// every other byte as it stands.

#include <string>

namespace fuzz {

inline std::string Folded(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace fuzz
