// The state file that keeps the stored profile across restarts of the simulator.
//
// load() returns true with the profile read, or false with error set and profile unchanged (a
// missing file is not an error: it returns true and leaves profile unchanged, found = false).
// save() writes a new temporary file beside the target (created exclusively, never through a
// link), flushes it to disk and renames it over the target, so the file always holds either the
// old or the new profile and a link at the path is replaced, not followed; on failure it returns
// false with error set and the old file intact.
#pragma once

#include <string>

#include "sim/profile.h"

namespace sim {

bool loadProfile(const std::string& path, Profile& profile, bool& found, std::string& error);
bool saveProfile(const std::string& path, const Profile& profile, std::string& error);

}  // namespace sim
