#pragma once
// Text forms of reflected values for the overlay's windows and console, and the strict number
// parsing its editors and commands share.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {
class Component;
class World;
}  // namespace engine

namespace Velmo {

// A field's value as the overlay shows it: text as it is, True / False, numbers in their
// shortest exact form, anything else as compact data.
std::string ValueText(const nlohmann::json& value);

// The whole text as a whole number or a decimal number (surrounding spaces allowed). Text that
// does not parse, or a whole number out of range, writes the parse error to the log (as an
// exception entry) and gives nothing.
std::optional<int> ParseInt(const std::string& text);
std::optional<float> ParseFloat(const std::string& text);

// A reflected field of a live component, read and written as data.
nlohmann::json ReadField(const engine::FieldInfo& field, const engine::Component& component);
bool WriteField(const engine::FieldInfo& field, engine::Component& component, const nlohmann::json& value);

// Every component of the active objects of the loaded scenes, in load order, gathered before
// the caller builds anything (building adds objects to the world being walked).
std::vector<engine::Ref<engine::Component>> LiveComponents(engine::World& world);

// The editor kind of a field: 0 = int, 1 = float, 2 = string, 3 = bool, -1 = not editable.
int EditKind(const engine::FieldInfo& field);

}  // namespace Velmo
