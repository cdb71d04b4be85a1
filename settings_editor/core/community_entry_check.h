#pragma once
// The double entry of the FRAD community name: when the second field loses focus, the two entries
// are compared byte for byte as typed (letter case counts). When they differ the operator is asked
// whether to enter them again. OK empties the first field and puts the focus there; Cancel empties
// both, so that no community name is stored.

#include <functional>
#include <string_view>

inline constexpr int kCommunityFirstEntry = 1013;
inline constexpr int kCommunitySecondEntry = 1014;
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
