// framing_peer: the daemons' server (the same poll loop, framing and procedure dispatch as ktnmd)
// with no store behind it. An integer settings read answers the request's default at once;
// everything else gets the dispatcher's own answer. nm_bench sets ktnmd's reads beside this peer's
// to show what the store costs. It publishes its port in "framing_peer.dat" in the locator
// directory and serves until SIGTERM.

#include <cstdio>
#include <string>

#include "daemons/server/daemon_locator_file.h"
#include "daemons/server/daemon_server.h"
#include "protocol/nm_protocol.h"
#include "protocol/result_codes.h"

int main() {
  daemons::ProcedureDispatcher dispatcher;
  dispatcher.Add(kNmGetIntSetting,
                 [](daemons::ConnectionId, MessageReader& arguments,
                    daemons::ReplyWriter& results) -> std::int32_t {
                   protocol::NmGetIntSettingRequest request;
                   if (!protocol::Decode(arguments, request)) return kResultShortRequest;
                   protocol::EncodeReply(results, protocol::NmIntReply{request.defaultValue});
                   return kResultSuccess;
                 });
  daemons::DaemonServer server(dispatcher);
  std::string error;
  daemons::PublishedLocatorFile locator;
  if (!server.Listen(0, &error) || !server.RouteTerminationSignals(&error) ||
      !locator.Publish(daemons::LocatorFilePath("framing_peer.dat"), server.Port(), &error)) {
    std::fprintf(stderr, "framing_peer: %s\n", error.c_str());
    return 1;
  }
  server.Run();
  locator.Withdraw();
  return 0;
}
