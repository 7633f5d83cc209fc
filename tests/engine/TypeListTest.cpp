/*
 * Fills a TypeRegistry by hand and checks the Markdown page TypeListMarkdown makes from it. Small
 * helpers build types, fields and methods; the test then compares where pieces of text stand on
 * the page, so it covers order and grouping as well as content.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeList.h"

namespace engine {
namespace {

// The registry key differs from the shown name, so the page has to use the name. Callers keep the
// returned reference, and derived types its address, while adding more entries.
TypeInfo& Add(TypeRegistry& registry, const std::string& name, TypeCategory category, const TypeInfo* base = nullptr) {
  TypeInfo& t = registry.Entry("key " + name);
  t.name = name;
  t.category = category;
  t.base = base;
  return t;
}

FieldInfo Field(const std::string& name, const std::string& kind) {
  FieldInfo f;
  f.name = name;
  f.kind = kind;
  return f;
}

MethodInfo Method(const std::string& name, ArgKind arg) {
  MethodInfo m;
  m.name = name;
  m.arg = arg;
  return m;
}

TEST(TypeList, KindsGetATableEachTypesARowSortedByNameWithOnlyTheirOwnMembers) {
  TypeRegistry registry;
  TypeInfo& behaviour = Add(registry, "Behaviour", TypeCategory::Component);
  behaviour.fields.push_back(Field("enabled", "bool"));
  TypeInfo& tree = Add(registry, "Tree", TypeCategory::Component, &behaviour);
  tree.fields.push_back(Field("wood", "list<GameMaterial>"));
  tree.fields.push_back(Field("odd", "a|b"));
  tree.methods.push_back(Method("Shake", ArgKind::Float));
  tree.methods.push_back(Method("Fell", ArgKind::None));
  StaticFieldInfo single;
  single.name = "instance";
  single.kind = "instance";
  tree.staticFields.push_back(single);
  // Added after Tree so that only sorting can put it first.
  Add(registry, "Apple", TypeCategory::Component, &behaviour);
  Add(registry, "GameMaterial", TypeCategory::Asset);
  Add(registry, "Step", TypeCategory::Record);
  Add(registry, "Forgotten", TypeCategory::Unregistered);

  const std::string page = TypeListMarkdown(registry);
  const auto at = [&](const std::string& text) { return page.find(text); };
  EXPECT_LT(at("## Components"), at("| `Apple` | `Behaviour` |"));
  EXPECT_LT(at("| `Apple` |"), at("| `Behaviour` |  | `enabled: bool` |"));
  EXPECT_LT(at("| `Behaviour` |"), at("| `Tree` |"));
  // Members keep the order they were added in, unlike the rows. The bar in a|b is shown as a slash
  // because a bar would end the table cell.
  EXPECT_NE(at("| `Tree` | `Behaviour` | `wood: list<GameMaterial>`, `odd: a/b` | `Shake(float)`, `Fell()` | "
               "`instance: instance` |\n"),
            std::string::npos)
      << page;
  EXPECT_LT(at("| `Tree` |"), at("## Data assets"));
  EXPECT_LT(at("## Data assets"), at("| `GameMaterial` |"));
  EXPECT_LT(at("## Records"), at("| `Step` |"));
  EXPECT_EQ(at("Forgotten"), std::string::npos) << "an unregistered entry is no type";
  // The search starts at the Tree row because the Behaviour row above it does contain the word.
  EXPECT_EQ(page.find("enabled", at("| `Tree` |")), std::string::npos) << "inherited fields stay on the base's row";
}

}  // namespace
}  // namespace engine
