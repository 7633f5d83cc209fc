#include "engine/platform/System.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine::system {

// The browser's file system has one program at a time in it, so nothing can take the name
// between the look and the move.
bool MoveNoReplace(const std::string& from, const std::string& to) {
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::symlink_status(to, error))) {
    errno = EEXIST;
    return false;
  }
  return std::rename(from.c_str(), to.c_str()) == 0;
}

// The browser's C++ library has no float from_chars: strtof reads the same numbers once the
// forms from_chars refuses (leading space, '+', hex) are turned away first. Its C library
// knows only the "C" locale, so the decimal point is always '.'.
std::from_chars_result ParseFloat(const char* first, const char* last, float& value) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  const bool refused = p == last || *p == '+' || *p == '-' || *p == ' ' || (*p >= '\t' && *p <= '\r');
  if (refused) return {first, std::errc::invalid_argument};
  // "0x1A" is a zero followed by other text to from_chars, where strtof would read hex.
  const bool hex = *p == '0' && p + 1 != last && (p[1] == 'x' || p[1] == 'X');
  const std::string text(first, hex ? p + 1 : last);
  char* end = nullptr;
  errno = 0;
  const float parsed = std::strtof(text.c_str(), &end);
  const char* stop = first + (end - text.c_str());
  if (stop == first) return {first, std::errc::invalid_argument};
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  value = parsed;
  return {stop, std::errc()};
}

bool HasThreads() { return false; }

int ProcessId() { return static_cast<int>(::getpid()); }

}  // namespace engine::system
