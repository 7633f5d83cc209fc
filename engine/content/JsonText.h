#pragma once
// Content text into JSON, with the limits every reader relies on: nesting no deeper than
// kMaxJsonDepth and every number within double range, both checked on the text before it is
// parsed, so nothing later (copies, comparisons, the readers) recurses or converts without bound.
// Problems name the file, the line and the column; no exception leaves.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/reflect/ContentError.h"

namespace engine {

using Json = nlohmann::json;

// The shipped content nests 17 levels at most.
constexpr int kMaxJsonDepth = 64;

bool ParseJsonText(const std::string& text, const std::string& file, Json& out, std::vector<ContentError>& problems);

}  // namespace engine
