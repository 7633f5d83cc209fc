/*
 * Registers a conversation line's speaker and text fields for reflection.
 */
#include "world/Message.h"

#include "engine/reflect/Reflect.h"

REFLECT_TYPE(Message, void) {
  t.field("name", &Message::name);
  t.field("message", &Message::message);
}
