#pragma once
// The network manager's procedures on the wire, one home for both sides: the client library,
// ktnmd, ktctl, the benches and the tests take the numbers from here. A request holds the
// procedure number and then its arguments; a reply holds the result code (0 = success) and then
// its results, in the wire encoding of wire.h (int32, string, flag):
//
//   701 read an integer setting: section, key, default (int32) -> value (int32)
//   702 read a text setting: section, key, default (string) -> value (string)
//   710 locate a file: selector (int32), file name -> path (string)
//   711 store an integer setting: section, key, value (int32) -> stored (flag)
//   712 store a text setting: section, key, value (string) -> stored (flag)
//   713 the installation directory: nothing -> directory (string, ending with "/")
//   803 list units: cursor (int32) -> found (flag), then, when found, the next cursor (int32),
//       name, address, model, gateway (strings), type, five DLCIs, status (int32)

#include <cstdint>

enum NmProcedure : std::int32_t {
  kNmGetIntSetting = 701,
  kNmGetStringSetting = 702,
  kNmQueryPath = 710,
  kNmSetIntSetting = 711,
  kNmSetStringSetting = 712,
  kNmGetInstallDir = 713,
  kNmListUnits = 803,
};

// The selector of procedure 710 that locates a help document.
constexpr std::int32_t kNmHelpDocumentSelector = 4;

// Result codes of the substitute ktnmd beside those of every daemon: a store that failed
// (positive, so that the client reports it and still reads the results, which are the defaults),
// and a section or key that holds a NUL byte (the reply ends after the code).
constexpr std::int32_t kNmResultStoreFailure = 1;
constexpr std::int32_t kNmResultBadSettingName = -6;
