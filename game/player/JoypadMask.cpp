/*
 * Copies the socket's position onto the mask every frame, so the mask follows wherever the socket
 * moves.
 */
#include "player/JoypadMask.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace Velmo::TouchJoypadSystem {

REFLECT_TYPE(JoypadMask, Behaviour) {
  t.field("socketRect", &JoypadMask::socketRect);
  t.field("pos", &JoypadMask::pos);
}

// The cast gives null on a plain transform, and Update then does nothing.
void JoypadMask::Awake() { rect = dynamic_cast<engine::RectTransform*>(&transform()); }

void JoypadMask::Update() {
  if (rect && socketRect) rect->setPosition(socketRect->position());
}

}  // namespace Velmo::TouchJoypadSystem
