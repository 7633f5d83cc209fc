#pragma once
// The keys the game and its developer tools read. Backends translate their own key codes
// into these.
#include <string>

namespace engine {

#define ENGINE_KEY_CODES(X)                                                                            \
  X(None) X(A) X(B) X(C) X(D) X(E) X(F) X(G) X(H) X(I) X(J) X(K) X(L) X(M) X(N) X(O) X(P) X(Q) X(R)   \
  X(S) X(T) X(U) X(V) X(W) X(X) X(Y) X(Z) X(Alpha0) X(Alpha1) X(Alpha2) X(Alpha3) X(Alpha4) X(Alpha5)  \
  X(Alpha6) X(Alpha7) X(Alpha8) X(Alpha9) X(UpArrow) X(DownArrow) X(LeftArrow) X(RightArrow) X(Space)  \
  X(Escape) X(Return) X(Backspace) X(Tab) X(BackQuote) X(Delete) X(Insert) X(Home) X(End) X(PageUp)    \
  X(PageDown) X(LeftShift) X(RightShift) X(LeftControl) X(RightControl) X(LeftAlt) X(RightAlt)         \
  X(Minus) X(Equals) X(Comma) X(Period) X(Slash) X(KeypadEnter) X(F1) X(F2) X(F3) X(F4) X(F5) X(F6)    \
  X(F7) X(F8) X(F9) X(F10) X(F11) X(F12)

enum class KeyCode : int {
#define ENGINE_KEY_ENUM(name) name,
  ENGINE_KEY_CODES(ENGINE_KEY_ENUM)
#undef ENGINE_KEY_ENUM
  Count
};

constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// "LeftArrow" for KeyCode::LeftArrow; "" for anything out of range.
const char* KeyCodeName(KeyCode key);
// KeyCode::None when the name is not a key.
KeyCode KeyCodeFromName(const std::string& name);

}  // namespace engine
