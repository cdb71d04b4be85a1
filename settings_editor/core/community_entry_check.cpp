/*
 * Compares the two community entries and turns a mismatch, through the operator's answer, into the
 * outcome the page acts on.
 */
#include "settings_editor/core/community_entry_check.h"

CommunityEntryOutcome CheckCommunityEntries(std::string_view first, std::string_view second,
                                            const std::function<bool()>& askReenter) {
  if (first == second) return CommunityEntryOutcome::Matching;
  return askReenter() ? CommunityEntryOutcome::ReenterFirst : CommunityEntryOutcome::ClearBoth;
}
