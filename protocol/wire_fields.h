#pragma once
// Field-by-field writing and reading for the message layouts of this folder, over either writer:
// the client's MessageWriter (4096 bytes at most, a put that does not fit fails) and the daemons'
// ReplyWriter (no cap; a string over 32767 bytes fails and is not written). Some puts of
// ReplyWriter return nothing; those count as success. Every field is put even after one failed, so
// that each writer keeps its own rule for what a failed put leaves behind; the result says whether
// all succeeded.
//
// The field types: std::int32_t (4 bytes), std::uint16_t (4 bytes), bool (1 byte), a string
// (2-byte length, then its bytes; a missing one goes out empty) and raw bytes (as they are, for
// fields that follow to the end).
//
// Reading goes through MessageReader alone and stops at the first field that is missing: the
// fields before it hold what was read, the one that failed and those after it are untouched.

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "protocol/wire.h"

namespace protocol {

template <class Put>
bool Succeeded(Put&& put) {
  if constexpr (std::is_void_v<decltype(put())>) {
    put();
    return true;
  } else {
    return put();
  }
}

template <class Writer>
bool PutField(Writer& writer, std::int32_t value) {
  return Succeeded([&] { return writer.PutInt32(value); });
}

template <class Writer>
bool PutField(Writer& writer, std::uint16_t value) {
  return Succeeded([&] { return writer.PutUInt16(value); });
}

template <class Writer>
bool PutField(Writer& writer, bool value) {
  return Succeeded([&] { return writer.PutBool(value); });
}

template <class Writer>
bool PutField(Writer& writer, const std::string& value) {
  return Succeeded([&] { return writer.PutString(value); });
}

// A string field that may be missing goes out as the empty string.
template <class Writer>
bool PutField(Writer& writer, const std::optional<std::string>& text) {
  return PutField(writer, text.value_or(std::string()));
}

template <class Writer>
bool PutField(Writer& writer, const std::vector<unsigned char>& bytes) {
  return Succeeded([&] { return writer.PutBytes(bytes.data(), static_cast<int>(bytes.size())); });
}

template <class Writer, class... Fields>
bool PutFields(Writer& writer, const Fields&... fields) {
  bool all = true;
  ((all = PutField(writer, fields) && all), ...);
  return all;
}

inline bool GetField(MessageReader& reader, std::int32_t& value) {
  return reader.GetInt32(value);
}

inline bool GetField(MessageReader& reader, std::uint16_t& value) {
  return reader.GetUInt16(value);
}

inline bool GetField(MessageReader& reader, bool& value) {
  return reader.GetBool(value);
}

inline bool GetField(MessageReader& reader, std::string& value) {
  return reader.GetString(value);
}

// What is left of the body, to its end.
inline bool GetField(MessageReader& reader, std::vector<unsigned char>& bytes) {
  bytes.assign(reader.cursor, reader.cursor + reader.Remaining());
  reader.cursor += reader.Remaining();
  return true;
}

template <class... Fields>
bool GetFields(MessageReader& reader, Fields&... fields) {
  return (GetField(reader, fields) && ...);
}

}  // namespace protocol
