#pragma once
// What the engine asks of the system under it where the desktop (Linux) and the browser
// (Emscripten's libc) differ. Each target has one implementation file: platform/linux/ and
// platform/web/ (the stack trace likewise has one StackTrace.cpp in each); the build picks the
// folder, so the engine's own code never asks which target it is on.
#include <charconv>
#include <string>

namespace engine::system {

// Moves the file `from` to `to` only when nothing is at `to`. On failure returns false with
// errno saying why (EEXIST when `to` is taken).
bool MoveNoReplace(const std::string& from, const std::string& to);

// std::from_chars for a float in its general format: no leading whitespace, no '+', no hex.
std::from_chars_result ParseFloat(const char* first, const char* last, float& value);

// Whether work may go to a thread of its own. In the browser a page without cross-origin
// isolation has no threads, so such work runs on the main thread instead.
bool HasThreads();

// This process's id, for names that must not clash between programs running side by side.
int ProcessId();

}  // namespace engine::system
