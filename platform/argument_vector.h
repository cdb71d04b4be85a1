#pragma once
// An argc and argv made of owned words, for a library that takes them by reference and keeps
// them for its life (QApplication): both stay valid, and argv ends with a null pointer, as long as
// this object lives. The library may reorder or drop pointers; the words stay.

#include <string>
#include <vector>

namespace platform {

class ArgumentVector {
 public:
  ArgumentVector(const std::string& programPath, const std::vector<std::string>& arguments)
      : m_words{programPath} {
    m_words.insert(m_words.end(), arguments.begin(), arguments.end());
    for (std::string& word : m_words) m_pointers.push_back(word.data());
    m_pointers.push_back(nullptr);
    m_count = static_cast<int>(m_words.size());
  }
  ArgumentVector(const ArgumentVector&) = delete;
  ArgumentVector& operator=(const ArgumentVector&) = delete;

  int& Count() { return m_count; }
  char** Values() { return m_pointers.data(); }

 private:
  std::vector<std::string> m_words;
  std::vector<char*> m_pointers;
  int m_count = 0;
};

}  // namespace platform
