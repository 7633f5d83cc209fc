#pragma once
// Every registered type on one Markdown page, so the declarations that static initialisers make
// all over the code can be read in one place (`isleforge --list-types`, docs/types.md).
#include <string>

namespace engine {

class TypeRegistry;

// One table per kind (components, assets, records), one row per type sorted by name: its base,
// its own fields (name: kind), methods (with the argument's kind) and static fields. Inherited
// members are listed on the base's row only.
std::string TypeListMarkdown(const TypeRegistry& registry);

}  // namespace engine
