#include "engine/reflect/TypeList.h"

#include <algorithm>
#include <vector>

#include "engine/reflect/TypeInfo.h"

namespace engine {

namespace {

const char* ArgName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "";
    case ArgKind::Bool: return "bool";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::String: return "string";
    case ArgKind::Object: return "object";
  }
  return "";
}

// Backticks keep kinds such as list<GameMaterial> from being read as markup; a bar would end
// the table cell.
std::string Code(std::string text) {
  std::replace(text.begin(), text.end(), '|', '/');
  return "`" + text + "`";
}

template <class List, class Describe>
std::string Cell(const List& items, Describe describe) {
  std::string out;
  for (const auto& item : items) out += (out.empty() ? "" : ", ") + Code(describe(item));
  return out;
}

std::string Row(const TypeInfo& t) {
  std::string row = "| " + Code(t.name) + " | " + (t.base ? Code(t.base->name) : std::string()) + " | ";
  row += Cell(t.fields, [](const FieldInfo& f) { return f.name + ": " + f.kind; }) + " | ";
  row += Cell(t.methods, [](const MethodInfo& m) { return m.name + "(" + ArgName(m.arg) + ")"; }) + " | ";
  row += Cell(t.staticFields, [](const StaticFieldInfo& s) { return s.name + ": " + s.kind; }) + " |\n";
  return row;
}

}  // namespace

std::string TypeListMarkdown(const TypeRegistry& registry) {
  std::vector<const TypeInfo*> types = registry.All();
  std::sort(types.begin(), types.end(), [](const TypeInfo* a, const TypeInfo* b) {
    return a->name != b->name ? a->name < b->name : a->fullName < b->fullName;
  });
  const struct {
    TypeCategory category;
    const char* title;
  } kinds[] = {{TypeCategory::Component, "Components"}, {TypeCategory::Asset, "Data assets"}, {TypeCategory::Record, "Records"}};

  // No counts in the headings: two branches that each add a type must not clash on them.
  std::string out =
      "# Reflected types\n\n"
      "Written from the type registry by `isleforge --list-types`; do not edit. `TypesDocTest` (label\n"
      "`e2e`) rewrites this file when it differs and fails: commit the new version. On a merge\n"
      "conflict take either side and run `build/dev/app/isleforge --list-types > docs/types.md`.\n";
  for (const auto& kind : kinds) {
    out += "\n## " + std::string(kind.title) + "\n\n";
    out += "| Type | Base | Fields | Methods | Static fields |\n|---|---|---|---|---|\n";
    for (const TypeInfo* t : types)
      if (t->category == kind.category) out += Row(*t);
  }
  return out;
}

}  // namespace engine
