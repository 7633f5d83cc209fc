/*
 * Linux answers to the engine's system questions, mostly one call each; MoveNoReplace instead
 * falls back from an atomic rename to a hard link, then to a look followed by a plain rename.
 */
#include "engine/platform/System.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace engine::system {

bool MoveNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without that flag: a hard link also refuses to replace.
  if (link(from.c_str(), to.c_str()) == 0) return unlink(from.c_str()) == 0;
  std::error_code error;
  // errno is still link's here. symlink_status does not follow links, so a dangling one at `to`
  // counts as taken.
  if (errno == EEXIST || std::filesystem::exists(std::filesystem::symlink_status(to, error))) {
    errno = EEXIST;
    return false;
  }
  return std::rename(from.c_str(), to.c_str()) == 0;
}

std::from_chars_result ParseFloat(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}

bool HasThreads() { return true; }

int ProcessId() { return static_cast<int>(::getpid()); }

}  // namespace engine::system
