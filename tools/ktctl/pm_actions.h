#pragma once
// What the "ktctl pm" subcommands do, apart from their command line: each talks to ktpmd through
// the process-manager client, writes its result on `out` and its failures on `err`, and returns
// the exit status (0 done, 1 ktpmd unreachable or refusing, 2 bad input).

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace ktctl {

// Prints the event id.
int PmEventIdAction(const std::string& eventName, std::FILE* out, std::FILE* err);
// Prints the window number (0: none).
int PmFindWindowAction(std::int32_t program, const std::string& name, std::FILE* out,
                       std::FILE* err);
// Prints "started" or "not started" (exit status 1).
int PmStartAction(std::int32_t program, const std::string& name, const std::string& arguments,
                  std::FILE* out, std::FILE* err);
// Registers for events and prints one line per handler call until wm_CloseNow arrives or SIGINT
// or SIGTERM ends it (exit status 0 for both).
int PmListenAction(std::int32_t program, std::FILE* out, std::FILE* err);
// Asks ktpmd to send the event to every registered program of the number; prints how many.
int PmSendEventAction(std::int32_t program, const std::string& eventName,
                      const std::vector<std::string>& fields, std::FILE* out, std::FILE* err);

}  // namespace ktctl
