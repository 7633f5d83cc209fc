# Writes the game's version (project version and the commit it was built from) into a source
# file, rewriting it only when the text changes so an unchanged tree rebuilds nothing.
# Run in script mode with SOURCE_DIR, VERSION and OUTPUT set.
execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --short=10 HEAD
  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR commit STREQUAL "")
  set(commit "unknown")
endif()
execute_process(COMMAND git -C "${SOURCE_DIR}" status --porcelain --untracked-files=no
  OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT changes STREQUAL "")
  string(APPEND commit "-modified")
endif()
set(text "// Generated at build time; do not edit.\n#include \"engine/platform/BuildInfo.h\"\n\nnamespace engine {\nconst char* BuildInfo::ProjectVersion() { return \"${VERSION}\"; }\nconst char* BuildInfo::Commit() { return \"${commit}\"; }\n}  // namespace engine\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
