// Arbitrary bytes decoded as each message of both daemons: byte 0 chooses the request, reply or
// event, the rest is its body after the procedure number or result code (an event: after the
// id). A message that decodes whole must encode to as many bytes as its decoding read and decode
// from those to itself; an event decodes from any bytes and its encoding decodes to itself.

#include <cstdint>
#include <cstring>
#include <tuple>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "protocol/nm_protocol.h"
#include "protocol/pm_events.h"
#include "protocol/pm_protocol.h"

namespace {

using fuzz::Check;
using namespace protocol;

void Load(MessageReader& reader, const unsigned char* bytes, std::size_t size) {
  auto* block = new unsigned char[size + 1];
  if (size > 0) std::memcpy(block, bytes, size);
  reader.Adopt(block, static_cast<std::int32_t>(size));
}

std::vector<unsigned char> Body(const MessageWriter& writer) {
  std::vector<unsigned char> body(static_cast<std::size_t>(writer.Size()));
  writer.CopyTo(body.data());
  return body;
}

template <class Message>
bool Encode(MessageWriter& writer, const Message& message) {
  if constexpr (requires { Message::kProcedure; }) {
    return EncodeRequest(writer, message);
  } else {
    return EncodeReply(writer, message);
  }
}

template <class Message>
void CheckMessage(const unsigned char* body, std::size_t size) {
  MessageReader reader;
  Load(reader, body, size);
  Message decoded;
  if (!Decode(reader, decoded)) return;
  const std::size_t consumed = size - static_cast<std::size_t>(reader.Remaining());

  MessageWriter writer;
  if (!Encode(writer, decoded)) return;  // past the client writer's 4096 bytes
  std::vector<unsigned char> encoded = Body(writer);
  std::size_t skip = 0;
  if constexpr (requires { Message::kProcedure; }) skip = 4;
  Check(encoded.size() == consumed + skip);

  MessageReader again;
  Load(again, encoded.data() + skip, encoded.size() - skip);
  Message redecoded;
  Check(Decode(again, redecoded));
  Check(redecoded == decoded);
  Check(again.Remaining() == 0);
}

template <class Event>
void CheckEvent(const unsigned char* body, std::size_t size) {
  MessageReader reader;
  Load(reader, body, size);
  Event decoded;
  DecodeEvent(reader, decoded);
  Check(reader.Remaining() >= 0);

  MessageWriter writer;
  if (!EncodeEvent(writer, decoded)) return;
  const std::vector<unsigned char> encoded = Body(writer);
  MessageReader again;
  Load(again, encoded.data(), encoded.size());
  Event redecoded;
  DecodeEvent(again, redecoded);
  // A missing string comes back as an empty one: the encoding has no way to say "none".
  if constexpr (requires { decoded.s; }) {
    if (!decoded.s) decoded.s = std::string();
  }
  Check(redecoded == decoded);
  Check(again.Remaining() == 0);
}

using MessageCheck = void (*)(const unsigned char*, std::size_t);

constexpr MessageCheck kChecks[] = {
    CheckMessage<NmGetIntSettingRequest>,
    CheckMessage<NmGetStringSettingRequest>,
    CheckMessage<NmQueryPathRequest>,
    CheckMessage<NmSetIntSettingRequest>,
    CheckMessage<NmSetStringSettingRequest>,
    CheckMessage<NmGetInstallDirRequest>,
    CheckMessage<NmListUnitsRequest>,
    CheckMessage<NmIntReply>,
    CheckMessage<NmTextReply>,
    CheckMessage<NmStoredReply>,
    CheckMessage<NmListUnitsReply>,
    CheckMessage<PmProcedure2Request>,
    CheckMessage<PmRegisterRequest>,
    CheckMessage<PmProcedure4Request>,
    CheckMessage<PmStartProgramRequest>,
    CheckMessage<PmGetEventIdRequest>,
    CheckMessage<PmProcedure13Request>,
    CheckMessage<PmFindWindowRequest>,
    CheckMessage<PmProcedure15Request>,
    CheckMessage<PmSendEventRequest>,
    CheckMessage<PmRegisteredCountRequest>,
    CheckMessage<PmEmptyReply>,
    CheckMessage<PmFlagReply>,
    CheckMessage<PmStartProgramReply>,
    CheckMessage<PmNumberReply>,
    CheckMessage<PmFindWindowReply>,
    CheckMessage<PmRegisteredCountReply>,
    CheckEvent<ChildStartedEvent>,
    CheckEvent<ChildEndedEvent>,
    CheckEvent<ShowUnitEvent>,
    CheckEvent<Launch32Event>,
    CheckEvent<NmOvMapStatusEvent>,
    CheckEvent<TwoNumberEvent>,
    CheckEvent<PackedNameEvent>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  kChecks[data[0] % std::size(kChecks)](data + 1, size - 1);
  return 0;
}
