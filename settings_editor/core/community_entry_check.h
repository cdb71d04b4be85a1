#pragma once
// The double entry of the FRAD community name: when the second field loses focus, the two entries
// are compared byte for byte as typed (letter case counts). When they differ the operator is asked
// whether to enter them again. OK empties the first field and puts the focus there; Cancel empties
// both, so that no community name is stored.

#include <functional>
#include <string_view>

#include "settings_editor/core/page_templates.h"

inline constexpr int kCommunityFirstEntry = frad_snmp_control::kCommunityFirst;
inline constexpr int kCommunitySecondEntry = frad_snmp_control::kCommunitySecond;
inline constexpr char kCommunityMismatchQuestion[] =
    "The Community Names are not matching, Select OK to Reenter";

enum class CommunityEntryOutcome {
  // The entries match: nothing changes.
  Matching,
  // Empty the first field and type it again; the second keeps its entry.
  ReenterFirst,
  // Empty both fields.
  ClearBoth,
};

// `askReenter` is called only when the entries differ; true means OK.
CommunityEntryOutcome CheckCommunityEntries(std::string_view first, std::string_view second,
                                            const std::function<bool()>& askReenter);
