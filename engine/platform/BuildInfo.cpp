/*
 * Joins the two build strings anew on each call.
 */
#include "engine/platform/BuildInfo.h"

namespace engine {

std::string BuildInfo::VersionText() { return std::string(ProjectVersion()) + " (" + Commit() + ")"; }

}  // namespace engine
