#pragma once
// One settings request of the editor as a recording peer received it (701 read, 711 integer
// write, 712 text write), decoded on its own so that tests do not check the client with itself.
// A request that ends early leaves the missing fields empty or 0.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class RecordedRequest {
 public:
  explicit RecordedRequest(const std::vector<unsigned char>& body) : m_body(body) {
    procedure = Int32();
    section = String();
    key = String();
    if (procedure == 712) {
      text = String();
    } else {
      value = Int32();
    }
  }
  std::int32_t procedure = 0;
  std::string section;
  std::string key;
  std::int32_t value = 0;
  std::string text;

 private:
  std::int32_t Int32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4 && m_at < m_body.size(); ++i) v = v << 8 | m_body[m_at++];
    return static_cast<std::int32_t>(v);
  }
  std::string String() {
    if (m_at + 2 > m_body.size()) return {};
    const std::size_t length = std::size_t{m_body[m_at]} << 8 | m_body[m_at + 1];
    m_at += 2;
    std::string s(m_body.begin() + m_at, m_body.begin() + m_at + length);
    m_at += length;
    return s;
  }
  const std::vector<unsigned char>& m_body;
  std::size_t m_at = 0;
};
