/*
 * Registers a short text's message field for reflection.
 */
#include "world/QuickDialog.h"

#include "engine/reflect/Reflect.h"

REFLECT_TYPE(QuickDialog, Asset) { t.field("message", &QuickDialog::message); }
