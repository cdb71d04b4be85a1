#pragma once
// AlarmLogFollower: keeps the store holding what the day's file holds while the logger writes it,
// reading only what was appended since the last look.
//
// Only whole lines are taken: a last line without its LF stays in the file until its LF arrives
// (the follower's own read from the start stops before it too). A file that became shorter, whose
// bytes before the follower's place changed, or that was replaced by another (a new week writes
// the weekday's file anew) is read again from its start into an emptied store; a file that is
// missing leaves the store as it was and is read from its start once it appears. The lines taken
// are the ones a fresh read of the file gives: the date from its first line, the "Log Opened"
// markers left out, the unit filter applied.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "alarm_viewer/core/viewer_state.h"
#include "platform/followed_file.h"

struct FollowOutcome {
  enum class Change {
    None,      // nothing new
    Appended,  // alarms added after those the store held
    Restarted  // the store was emptied and read again from the file's start
  };
  Change change = Change::None;
  std::size_t alarmsAdded = 0;  // alarms the store gained (all of them after a restart)
  bool fileMissing = false;
  std::string reason;  // why the file could not be opened, when it could not
};

class AlarmLogFollower {
 public:
  explicit AlarmLogFollower(std::string path) : m_path(std::move(path)) {}

  const std::string& Path() const { return m_path; }
  // How far the store holds the file.
  std::uint64_t Offset() const { return m_offset; }

  // Empties the store and reads the file from its start, up to the end of its last whole line,
  // on as many threads as its length is worth.
  FollowOutcome Restart(ViewerState& state);
  // Looks at the file again and takes what changed.
  FollowOutcome Check(ViewerState& state);

 private:
  FollowOutcome Append(ViewerState& state, const platform::FollowedFile& file);

  std::string m_path;
  std::optional<platform::FileIdentity> m_identity;
  std::uint64_t m_offset = 0;
  std::string m_tail;  // the last bytes before m_offset, to notice a file rewritten under us
  bool m_dated = false;
};
