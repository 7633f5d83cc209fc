#include "engine/content/JsonText.h"

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

struct Position {
  size_t line = 1, column = 1;
};

std::string At(const Position& p) {
  return "line " + std::to_string(p.line) + ", column " + std::to_string(p.column);
}

// Line and column (both from 1) of the byte at `offset`.
Position PositionOf(const std::string& text, size_t offset) {
  Position p;
  for (size_t i = 0; i < std::min(offset, text.size()); ++i) {
    if (text[i] == '\n') {
      ++p.line;
      p.column = 1;
    } else {
      ++p.column;
    }
  }
  return p;
}

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// Walks the text once, outside strings, for the two things the parser would let through:
// nesting past the limit and numbers past double range. Syntax is left to the parser.
bool CheckLimits(const std::string& text, std::string& reason, size_t& offset) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > kMaxJsonDepth) {
        reason = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        offset = i;
        return false;
      }
    } else if (c == '}' || c == ']') {
      --depth;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      size_t end = i;
      while (end < text.size() && IsNumberChar(text[end])) ++end;
      const std::string token = text.substr(i, end - i);
      // Underflow reads as zero, as the parser reads it; only a number too large to hold is refused.
      if (!std::isfinite(std::strtod(token.c_str(), nullptr))) {
        reason = "the number " + token + " is out of range";
        offset = i;
        return false;
      }
      i = end - 1;
    }
  }
  return true;
}

// The parser's message without its own position, which counts differently from ours.
std::string ParserReason(const std::string& what) {
  const size_t at = what.find("syntax error");
  return at == std::string::npos ? what : what.substr(at);
}

}  // namespace

bool ParseJsonText(const std::string& text, const std::string& file, Json& out, std::vector<ContentError>& problems) {
  std::string reason;
  size_t offset = 0;
  if (!CheckLimits(text, reason, offset)) {
    problems.push_back({file, "", "", "", "invalid JSON at " + At(PositionOf(text, offset)) + ": " + reason, false});
    return false;
  }
  try {
    out = Json::parse(text);
  } catch (const Json::parse_error& e) {
    // The parser counts the bytes it has read, the offending one included.
    const size_t offending = e.byte > 0 ? e.byte - 1 : 0;
    problems.push_back(
        {file, "", "", "", "invalid JSON at " + At(PositionOf(text, offending)) + ": " + ParserReason(e.what()), false});
    return false;
  } catch (const Json::exception& e) {
    problems.push_back({file, "", "", "", std::string("invalid JSON: ") + e.what(), false});
    return false;
  }
  return true;
}

}  // namespace engine
