/*
 * Builds request bodies as raw bytes and reads reply bodies back one field at a time. Each request
 * function starts a ReplyWriter with its procedure number, appends the arguments in wire order and
 * takes the bytes. ReplyFields goes the other way, moving a single MessageReader through a reply,
 * so its calls must follow the order in which the fields were written.
 */
#include "daemons/testing/nm_requests.h"

#include <gtest/gtest.h>

#include "daemons/server/reply_writer.h"
#include "daemons/server/request_fields.h"
#include "protocol/nm_protocol.h"
#include "testing/raw_client.h"

namespace daemons::testing {
namespace {

// The procedure number has to be the first field, since the dispatcher reads it before any
// argument.
ReplyWriter Start(std::int32_t procedure) {
  ReplyWriter writer;
  writer.PutInt32(procedure);
  return writer;
}

}  // namespace

Bytes GetIntRequest(const std::string& section, const std::string& key, std::int32_t fallback) {
  ReplyWriter writer = Start(kNmGetIntSetting);
  writer.PutString(section);
  writer.PutString(key);
  writer.PutInt32(fallback);
  return writer.Take();
}

Bytes GetStringRequest(const std::string& section, const std::string& key,
                       const std::string& fallback) {
  ReplyWriter writer = Start(kNmGetStringSetting);
  writer.PutString(section);
  writer.PutString(key);
  writer.PutString(fallback);
  return writer.Take();
}

// Differs from SetStringRequest in the procedure number and in the type of the third field, which
// goes out as an int32 and not as text.
Bytes SetIntRequest(const std::string& section, const std::string& key, std::int32_t value) {
  ReplyWriter writer = Start(kNmSetIntSetting);
  writer.PutString(section);
  writer.PutString(key);
  writer.PutInt32(value);
  return writer.Take();
}

Bytes SetStringRequest(const std::string& section, const std::string& key,
                       const std::string& value) {
  ReplyWriter writer = Start(kNmSetStringSetting);
  writer.PutString(section);
  writer.PutString(key);
  writer.PutString(value);
  return writer.Take();
}

Bytes QueryPathRequest(std::int32_t selector, const std::string& fileName) {
  ReplyWriter writer = Start(kNmQueryPath);
  writer.PutInt32(selector);
  writer.PutString(fileName);
  return writer.Take();
}

// This procedure takes no arguments, so the body is the four-byte procedure number alone.
Bytes InstallDirRequest() {
  return Start(kNmGetInstallDir).Take();
}

// The body is two int32 fields, eight bytes whatever the cursor.
Bytes ListUnitsRequest(std::int32_t cursor) {
  ReplyWriter writer = Start(kNmListUnits);
  writer.PutInt32(cursor);
  return writer.Take();
}

ReplyFields::ReplyFields(const Bytes& body) {
  kt_testing::LoadReader(m_reader, body);
}

// A missing field marks the test as failed but doesn't stop it, so the caller still gets a value
// and goes on. Each call consumes its field; give each read its own statement, because C++ doesn't
// fix the order in which a function's arguments are evaluated.
std::int32_t ReplyFields::Int() {
  std::int32_t value = 0;
  EXPECT_TRUE(m_reader.GetInt32(value)) << "an int32 field is missing";
  return value;
}

bool ReplyFields::Bool() {
  bool value = false;
  EXPECT_TRUE(m_reader.GetBool(value)) << "a boolean field is missing";
  return value;
}

// Reads through GetWireString, the server's helper for request fields, so test and daemon share
// one decoding of strings.
std::string ReplyFields::String() {
  std::string value;
  EXPECT_TRUE(GetWireString(m_reader, value)) << "a string field is missing";
  return value;
}

}  // namespace daemons::testing
