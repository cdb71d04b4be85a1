#pragma once
// The network manager's procedures, answered from an NmStore (their layouts are in
// protocol/nm_protocol.h):
//
//   kNmGetIntSetting, read an integer setting: section, key, default -> value. The stored
//       integer; a stored text that reads whole as a decimal number gives that number; anything
//       else, and no stored value, gives the request's default (which is not stored).
//   kNmGetStringSetting, read a text setting: section, key, default -> value. The stored text; a
//       stored integer gives its decimal text; no stored value gives the default (not stored).
//   kNmQueryPath, locate a file: selector, file name -> path. Selector 4 (a help document) gives
//       <help directory><file name>. Other selectors, and a file name that is empty,
//       "." or "..", or holds a "/" or a NUL byte (it would lead out of the help folder), give an
//       empty path with result code 0.
//   kNmSetIntSetting, store an integer setting: section, key, value -> true. A write (this and
//       kNmSetStringSetting) that finds the store locked by another process is answered with
//       kResultNotYet (the server tries it again) until it has waited kLockWaitLimit, then as a
//       store failure; with the store's writes set to wait for locks, it waits in the store.
//   kNmSetStringSetting, store a text setting: section, key, value -> true. The text is stored
//       byte for byte; the community name arrives scrambled and stays so.
//   kNmGetInstallDir, the installation directory, ending with "/".
//   kNmListUnits, list units: cursor -> found, next cursor, name, address, model, gateway, type,
//       five DLCIs, status. The cursor is the position in name order (0 for the first); after the
//       last unit, and for a negative cursor, found is false and nothing follows.
//
// A section or key holding a NUL byte (no setting can have one) is answered with
// kNmResultBadSettingName and nothing more, so the client falls back to its default or false.
// A store failure is answered with kNmResultStoreFailure (positive, so the client reports it and
// still reads the results): the default for a read, false for a write, found = false for a unit
// list. Setting values are never logged.

#include <cstdint>
#include <string>

#include "daemons/ktnmd/nm_store.h"
#include "daemons/server/procedure_dispatcher.h"
#include "protocol/nm_protocol.h"

namespace ktnmd {

// `installDirectory` and `helpDirectory` end with "/". The store must outlive the dispatcher's use.
void AddNmProcedures(daemons::ProcedureDispatcher& dispatcher, NmStore& store,
                     const std::string& installDirectory, const std::string& helpDirectory);

// A directory as given, with a "/" added when it does not end with one.
std::string InstallDirectoryWithSlash(std::string directory);

}  // namespace ktnmd
