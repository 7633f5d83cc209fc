// Scene, prefab and asset data: what loads, how references and event lists bind, how clones
// remap references, and how every kind of bad content is reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/content/ObjectCodecs.h"
#include "engine/core/Behaviour.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/EventList.h"
#include "engine/reflect/Reflect.h"
#include "support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Its two values let the tests try a known name, an unknown name and a number outside the enum.
enum class Mood { Calm, Angry };

// A shared asset read from a file of its own. A key the file leaves out keeps the default given
// here, as the label does in Apple.json.
class Crate : public Asset {
 public:
  int weight = 0;
  std::string label;
};

// A plain value nested in a Holder's list, neither an asset nor a component. Errors in it are
// therefore reported with a path such as needs[0].amount.
struct Need {
  Crate* crate = nullptr;
  int amount = 0;
};

// Carries fields of many different kinds, so that one component in a scene exercises numbers,
// text, enums, vectors, colours, lists, references and events.
class Holder : public Behaviour {
 public:
  int count = 0;
  float speed = 0;
  std::string title;
  Mood mood = Mood::Calm;
  Vector3 offset{0, 0, 0};
  Color tint;
  std::vector<Need> needs;
  Ref<SceneObject> partner;
  Ref<Holder> other;
  EventList onDone;
  // This counter and lastArg are not registered as fields, so scene data has no name for them and
  // they change only through the listener methods below.
  int hits = 0;
  int lastArg = 0;
  void Hit() { ++hits; }
  void HitWith(int n) { lastArg = n; }
};

REFLECT_ENUM(Mood, {"Calm", 0}, {"Angry", 1});
REFLECT_TYPE(Crate, Asset) {
  t.field("weight", &Crate::weight);
  t.field("label", &Crate::label);
}
// The base is void because Need derives from nothing. kNotNegative makes the loader refuse an
// amount of -3, whereas Holder's count carries no such rule.
REFLECT_TYPE(Need, void) {
  t.field("crate", &Need::crate);
  t.field("amount", &Need::amount, kNotNegative);
}
// The strings are the keys that scene data uses, so renaming one breaks the JSON in these tests. A
// key outside this list, such as "cout", is an unknown field: an error in strict mode and a
// warning otherwise.
REFLECT_TYPE(Holder, Behaviour) {
  t.field("count", &Holder::count);
  t.field("speed", &Holder::speed);
  t.field("title", &Holder::title);
  t.field("mood", &Holder::mood);
  t.field("offset", &Holder::offset);
  t.field("tint", &Holder::tint);
  t.field("needs", &Holder::needs);
  t.field("partner", &Holder::partner);
  t.field("other", &Holder::other);
  t.field("onDone", &Holder::onDone);
  t.method("Hit", &Holder::Hit);
  t.method("HitWith", &Holder::HitWith);
}

// A throwaway assets folder.
class ContentTest : public ::testing::Test {
 protected:
  // The name holds only the process id. That is enough within one process, where tests run one
  // after another and each destructor removes the folder before the next test creates it.
  ContentTest() : root(fs::temp_directory_path() / ("isleforge-content-" + std::to_string(::getpid()))) {
    fs::create_directories(root / "crates");
    fs::create_directories(root / "prefabs");
    // Wood is written before Apple, so a listing in order of creation would not pass for one
    // sorted by name.
    Write("crates/Wood.json", R"({"type": "Crate", "weight": 3, "label": "wood"})");
    Write("crates/Apple.json", R"({"type": "Crate", "weight": 1})");
    // The root refers to its child "b" before the child appears in the text, so references can be
    // bound only once the whole tree has been read.
    Write("prefabs/Pair.json", R"({"type": "Prefab", "root": {"id": "a", "name": "PairA",
        "components": [{"type": "Holder", "count": 1, "partner": {"ref": "b"}}],
        "children": [{"id": "b", "name": "PairB", "components": [{"type": "Holder", "count": 2}]}]}})");
    // The strict flag is left at its default, and the unknown field cases below depend on that
    // default being strict.
    test::TestWorldOptions o;
    o.assetRoot = root.string();
    tw = std::make_unique<test::TestWorld>(std::move(o));
  }
  ~ContentTest() override {
    // Drops the world and everything it loaded before its assets folder is deleted.
    tw.reset();
    fs::remove_all(root);
  }
  // Replaces an existing file, which some tests use to change an asset midway. It does not create
  // directories, so the parent folder must already exist.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
  // Gives null instead of failing when there is no object of that name, which lets the caller
  // assert on the result.
  Holder* HolderOn(const std::string& name) {
    SceneObject* so = (*tw)->Find(name, true);
    return so ? so->GetComponent<Holder>() : nullptr;
  }
  fs::path root;
  std::unique_ptr<test::TestWorld> tw;
};

TEST_F(ContentTest, SceneFieldsReferencesAssetsAndEventLists) {
  // Hero points at "t", which comes later in the text, so this also covers references to objects
  // that have not been read yet.
  tw->LoadScene(R"({"objects": [
    {"id": "h", "name": "Hero", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
     "components": [{"type": "Holder", "count": 4, "speed": 2.5, "title": "hi", "mood": "Angry",
       "offset": [1, 0, 0], "tint": "#FF000080",
       "needs": [{"crate": "crates/Wood", "amount": 5}, {"crate": "crates/Apple", "amount": 1}],
       "partner": {"ref": "t"}, "other": {"ref": "t"},
       "onDone": [{"target": {"ref": "t"}, "component": "Holder", "method": "Hit"},
                  {"target": {"ref": "t"}, "component": "Holder", "method": "HitWith", "arg": 7}]}]},
    {"id": "t", "name": "Target", "components": [{"type": "Holder"}]}]})");
  Holder* h = HolderOn("Hero");
  Holder* t = HolderOn("Target");
  ASSERT_TRUE(h && t);
  EXPECT_EQ(h->count, 4);
  EXPECT_FLOAT_EQ(h->speed, 2.5f);
  EXPECT_EQ(h->mood, Mood::Angry);
  // The last two hex digits of the colour are its alpha: 80 is 128, and 128/255 is about 0.502.
  EXPECT_NEAR(h->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(h->sceneObject().tag(), "Player");
  // Turning 90 degrees about y swings the forward axis onto +x, which shows that the scene's
  // angles are in degrees.
  EXPECT_NEAR(h->transform().forward().x, 1.0f, 1e-5);
  ASSERT_EQ(h->needs.size(), 2u);
  EXPECT_EQ(h->needs[0].crate->weight, 3);
  EXPECT_EQ(h->needs[0].crate->name(), "Wood");
  // Both fields hold the same {"ref": "t"}. The field's type decides what it binds to: the object
  // itself here, and the Holder on that object for the next one.
  EXPECT_EQ(h->partner.get(), &t->sceneObject());
  EXPECT_EQ(h->other.get(), t);
  // A single Invoke runs both listeners, one without an argument and one with the 7 stored in the
  // scene data.
  h->onDone.Invoke();
  EXPECT_EQ(t->hits, 1);
  EXPECT_EQ(t->lastArg, 7);
}

TEST_F(ContentTest, LoadAllReturnsAFolderSortedByName) {
  auto crates = Resources::LoadAll<Crate>("crates");
  ASSERT_EQ(crates.size(), 2u);
  EXPECT_EQ(crates[0]->name(), "Apple");
  EXPECT_EQ(crates[1]->name(), "Wood");
  // The same pointer comes back, so loading one path by itself and loading its folder share a
  // single asset instance.
  EXPECT_EQ(Resources::Load<Crate>("crates/Wood"), crates[1]);
}

TEST_F(ContentTest, PrefabInstanceWithOverridesAndInnerReferences) {
  // The override reaches into the instance by the prefab's own id "b", and "p1/b" names that same
  // inner object from outside: instance id, slash, inner id. The name and position given here
  // replace those of the prefab's root.
  tw->LoadScene(R"({"objects": [
    {"id": "p1", "prefab": "prefabs/Pair", "name": "First", "position": [5, 0, 0],
     "overrides": [{"object": "b", "component": "Holder", "fields": {"count": 20}}]},
    {"id": "user", "components": [{"type": "Holder", "partner": {"ref": "p1/b"}}]}]})");
  Holder* a = HolderOn("First");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->count, 1);
  ASSERT_TRUE(a->partner);
  // 20 comes from the override and replaces the prefab's 2, while the root's count above stays at
  // 1 because the override names only "b".
  EXPECT_EQ(a->partner->GetComponent<Holder>()->count, 20);
  // The object was given no name, and it is found by its id, so the id serves as the name when
  // none is set.
  EXPECT_EQ(HolderOn("user")->partner.get(), a->partner.get());
  EXPECT_FLOAT_EQ(a->transform().position().x, 5.0f);
}

TEST_F(ContentTest, InstantiateRemapsInsideReferencesAndKeepsOutsideOnes) {
  // A has a reference and a listener that point inside its own tree, at B, and a reference that
  // points outside it. Cloning has to treat the two kinds differently.
  tw->LoadScene(R"({"objects": [
    {"id": "out", "name": "Outside", "components": [{"type": "Holder"}]},
    {"id": "a", "name": "A", "components": [{"type": "Holder", "count": 3, "partner": {"ref": "b"},
      "other": {"ref": "out"}, "onDone": [{"target": {"ref": "b"}, "component": "Holder", "method": "Hit"}]}],
     "children": [{"id": "b", "name": "B", "components": [{"type": "Holder"}]}]}]})");
  Holder* a = HolderOn("A");
  SceneObject& copy = (*tw)->Instantiate(a->sceneObject());
  Holder* ca = copy.GetComponent<Holder>();
  ASSERT_TRUE(ca);
  EXPECT_EQ(ca->count, 3);
  ASSERT_EQ(copy.transform().childCount(), 1);
  SceneObject& cb = copy.transform().GetChild(0)->sceneObject();
  // The copy's partner must be the copied child. Had it kept pointing at the original B, changes
  // made through the clone would affect the source object.
  EXPECT_EQ(ca->partner.get(), &cb);
  EXPECT_EQ(ca->other.get(), HolderOn("Outside"));
  ca->onDone.Invoke();
  EXPECT_EQ(cb.GetComponent<Holder>()->hits, 1);
  // The listener in the copy was remapped as well, so invoking it leaves the original's child
  // untouched.
  EXPECT_EQ(a->partner->GetComponent<Holder>()->hits, 0);
}

// One broken scene and where its error must point. The expected texts are searched for as
// substrings, so an empty one matches any value and leaves that part unchecked.
struct BadCase {
  const char* what;
  const char* scene;
  const char* expectObject;
  const char* expectField;
  const char* expectReason;
};

// Combines the assets folder with a case parameter. Each case runs as its own test with a fresh
// world, so one failure does not disturb the others.
class BadContentTest : public ContentTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadContentTest, IsRejectedWithOneClearMessageAndNothingLoaded) {
  const BadCase& c = GetParam();
  const size_t before = (*tw)->objectCount();
  // The text is passed directly, and the file name serves to label the messages, which is why it
  // is compared below.
  auto problems = tw->TryLoadScene(c.scene, "broken.json");
  ASSERT_FALSE(problems.empty()) << c.what;
  std::vector<ContentError> errors;
  // Warnings are set aside, since the rule tested is one error for one mistake: a bad value must
  // not set off follow-up errors.
  for (auto& p : problems)
    if (!p.warning) errors.push_back(p);
  ASSERT_EQ(errors.size(), 1u) << c.what << "\n" << FormatErrors(problems);
  const ContentError& e = errors[0];
  EXPECT_EQ(e.file, "broken.json");
  EXPECT_NE(e.object.find(c.expectObject), std::string::npos) << e.ToString();
  EXPECT_NE(e.field.find(c.expectField), std::string::npos) << e.ToString();
  EXPECT_NE(e.reason.find(c.expectReason), std::string::npos) << e.ToString();
  // A rejected scene must leave the world as it was, including objects that came before the broken
  // one in the text.
  EXPECT_EQ((*tw)->objectCount(), before) << "half-loaded scene left behind";
}

// The number cases fail at different stages. 1e400 does not fit a double, so reading the JSON
// fails and no object or field is named. 1e39 fits a double but exceeds the largest float, about
// 3.4e38, so the error names the field. 18446744073709551615 is the largest unsigned 64-bit value,
// which a careless narrowing to int would turn into -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadContentTest,
    ::testing::Values(
        BadCase{"unknown component", R"({"objects": [{"id": "x", "components": [{"type": "Nope"}]}]})", "x", "",
                "unknown component type 'Nope'"},
        BadCase{"wrong field kind",
                R"({"objects": [{"id": "x", "components": [{"type": "Holder", "count": "many"}]}]})", "x", "count",
                "expected a whole number"},
        BadCase{"missing object",
                R"({"objects": [{"id": "x", "components": [{"type": "Holder", "partner": {"ref": "ghost"}}]}]})",
                "x", "partner", "missing object 'ghost'"},
        BadCase{"missing asset",
                R"({"objects": [{"id": "x", "components": [{"type": "Holder", "needs": [{"crate": "crates/Gold"}]}]}]})",
                "x", "needs[0].crate", "crates/Gold"},
        BadCase{"duplicate id", R"({"objects": [{"id": "x"}, {"id": "x"}]})", "x", "id", "duplicate id 'x'"},
        BadCase{"unknown field (strict)",
                R"({"objects": [{"id": "x", "components": [{"type": "Holder", "cout": 1}]}]})", "x", "cout",
                "no field 'cout'"},
        BadCase{"listener method missing",
                R"({"objects": [{"id": "x", "components": [{"type": "Holder", "onDone": [
                   {"target": {"ref": "x"}, "component": "Holder", "method": "Explode"}]}]}]})",
                "x", "onDone[0]", "no method 'Explode'"},
        BadCase{"bad enum", R"({"objects": [{"id": "x", "components": [{"type": "Holder", "mood": "Sad"}]}]})",
                "x", "mood", "'Sad' is not a Mood"},
        BadCase{"invalid JSON", R"({"objects": [{"id": "x",]})", "", "", "invalid JSON"},
        BadCase{"number past double range", R"({"objects": [{"id": "x", "components": [{"type": "Holder", "speed": 1e400}]}]})",
                "", "", "1e400 is out of range"},
        BadCase{"int past its range",
                R"({"objects": [{"id": "x", "components": [{"type": "Holder", "count": 99999999999}]}]})", "x", "count",
                "out of range"},
        BadCase{"int given a huge float", R"({"objects": [{"id": "x", "components": [{"type": "Holder", "count": 1e20}]}]})",
                "x", "count", "out of range"},
        BadCase{"int given 2^64-1",
                R"({"objects": [{"id": "x", "components": [{"type": "Holder", "count": 18446744073709551615}]}]})", "x",
                "count", "out of range"},
        BadCase{"float past float range", R"({"objects": [{"id": "x", "components": [{"type": "Holder", "speed": 1e39}]}]})",
                "x", "speed", "out of range"},
        BadCase{"position past float range", R"({"objects": [{"id": "x", "position": [0, 1e39, 0]}]})", "x", "position[1]",
                "out of range"},
        BadCase{"enum number past the enum", R"({"objects": [{"id": "x", "components": [{"type": "Holder", "mood": 7}]}]})",
                "x", "mood", "7 is not a Mood value"},
        BadCase{"negative amount",
                R"({"objects": [{"id": "x", "components": [{"type": "Holder", "needs": [{"crate": "crates/Wood", "amount": -3}]}]}]})",
                "x", "needs[0].amount", "must not be negative"},
        BadCase{"layer past 32 bits", R"({"objects": [{"id": "x", "layer": 1e20}]})", "x", "layer", "unknown layer"},
        BadCase{"ext of text in a file", R"({"objects": [{"id": "x", "components": [{"type": "Holder", "partner": {"ext": "x"}}]}]})",
                "x", "partner", "expected a reference"},
        BadCase{"ext of a number in a file", R"({"objects": [{"id": "x", "components": [{"type": "Holder", "other": {"ext": 5}}]}]})",
                "x", "other", "expected a reference"},
        BadCase{"reference as bare text", R"({"objects": [{"id": "x", "components": [{"type": "Holder", "partner": "x"}]}]})",
                "x", "partner", "expected a reference"},
        BadCase{"reference index of text",
                R"({"objects": [{"id": "x", "components": [{"type": "Holder", "other": {"ref": "x", "index": "one"}}]}]})",
                "x", "other", "index"},
        BadCase{"gradient mode unknown", R"({"objects": [{"id": "x", "components": [{"type": "TrailRenderer", "colorGradient": {"mode": "Wavy"}}]}]})",
                "x", "colorGradient.mode", "Blend"}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "bad enum" becomes
      // "bad_enum". They must also be unique, so two cases may not differ in punctuation alone.
      std::string n = info.param.what;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// The first problem of a text that never gets to the reader.
std::string TextProblem(test::TestWorld& tw, const std::string& text) {
  auto problems = tw.TryLoadScene(text, "broken.json");
  // Text that loads cleanly yields a marker that contains none of the expected messages, so the
  // caller's search fails instead of reading an empty list.
  return problems.empty() ? std::string("<loaded>") : problems[0].ToString();
}

TEST_F(ContentTest, JsonErrorsPointAtTheOffendingCharacter) {
  // Lines and columns count from 1. After the line break come two spaces, the brace, "id", the
  // colon and a space, which puts the bare x in column 10.
  EXPECT_NE(TextProblem(*tw, "{\"objects\": [\n  {\"id\": x}]}").find("line 2, column 10"), std::string::npos)
      << TextProblem(*tw, "{\"objects\": [\n  {\"id\": x}]}");
  // The number is well-formed but too large, and the column is that of its first digit, not of its
  // end.
  EXPECT_NE(TextProblem(*tw, "{\"objects\": [{\"position\": [1, 2, 1e999]}]}").find("line 1, column 34"),
            std::string::npos);
}

TEST_F(ContentTest, NestingBeyondTheLimitIsAnErrorNotACrash) {
  // Far past what a stack holds when read, copied or compared recursively.
  std::string children = R"({"objects": [)";
  // Each child adds two levels, its object and its "children" array, so 20000 of them nest about
  // 40000 deep. The second text nests a million plain arrays inside a field instead, so both
  // shapes are held to the same limit.
  for (int i = 0; i < 20000; ++i) children += R"({"id": "o)" + std::to_string(i) + R"(", "children": [)";
  for (int i = 0; i < 20000; ++i) children += "]}";
  children += "]}";
  std::string array = R"({"objects": [{"id": "x", "components": [{"type": "Holder", "needs": )";
  array += std::string(1000000, '[') + std::string(1000000, ']') + "}]}]}";
  for (const std::string* text : {&children, &array}) {
    const size_t before = (*tw)->objectCount();
    EXPECT_NE(TextProblem(*tw, *text).find("nested deeper than 64 levels"), std::string::npos);
    EXPECT_EQ((*tw)->objectCount(), before);
  }
  // Just inside the limit still loads.
  std::string deep = R"({"objects": [{"id": "x", "components": [{"type": "Holder", "needs": )";
  // Five levels surround the field and 50 arrays lie inside it, which makes 55, under the limit of
  // 64.
  deep += std::string(50, '[') + std::string(50, ']') + "}]}]}";
  // The complaint is now about the kind of value, so the text got past the depth check and reached
  // the code that reads a Need.
  EXPECT_NE(TextProblem(*tw, deep).find("expected an object with the fields of Need"), std::string::npos);
}

TEST_F(ContentTest, AsyncLoadOfAnUnreadableSceneFailsWithAContentError) {
  // A directory that bears a scene file's name: the path exists but cannot be read as a file, and
  // this must be reported differently from broken content.
  fs::create_directories(root / "scenes" / "Folder.json");
  Write("scenes/Huge.json", R"({"objects": [{"id": "x", "components": [{"type": "Holder", "speed": -1e400}]}]})");
  Write("scenes/Ext.json", R"({"objects": [{"id": "x", "components": [{"type": "Holder", "partner": {"ext": "x"}}]}]})");
  const std::pair<const char*, const char*> cases[] = {
      {"Huge", "-1e400 is out of range"}, {"Ext", "expected a reference"}, {"Folder", "is a folder, not a file"}};
  for (const auto& [name, reason] : cases) {
    auto op = (*tw)->sceneManager().LoadSceneAsync(name, LoadSceneMode::Additive);
    // How many frames the worker needs is not fixed, so the loop waits for an outcome. The upper
    // bound turns an operation that never finishes into a failed assertion instead of a hang.
    for (int i = 0; i < 100000 && !op->isDone() && !op->failed(); ++i) {
      tw->Step();
      std::this_thread::yield();  // the file is read on a worker thread
    }
    ASSERT_TRUE(op->failed()) << name;
    ASSERT_FALSE(op->problems().empty());
    EXPECT_NE(op->problems()[0].ToString().find(reason), std::string::npos) << op->problems()[0].ToString();
  }
}

TEST_F(ContentTest, BrokenNumbersInAnAssetNameTheAssetFile) {
  Write("crates/Huge.json", R"({"type": "Crate", "weight": 1e400})");
  // 4294967296 is 2^32, one more than 32 bits can hold. Plain truncation to a 32-bit int would
  // quietly give 0, so the range has to be checked before converting.
  Write("crates/Heavy.json", R"({"type": "Crate", "weight": 4294967296})");
  // Huge fails while its text is being parsed, before any field is known, so its field stays
  // empty. Heavy is valid JSON and fails on the field itself.
  for (const auto& [path, field] : {std::pair{"crates/Huge", ""}, std::pair{"crates/Heavy", "weight"}}) {
    std::vector<ContentError> problems;
    EXPECT_EQ((*tw)->assets().LoadAsset(path, &problems), nullptr);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, std::string(path) + ".json");
    EXPECT_EQ(problems[0].field, field);
    EXPECT_NE(problems[0].reason.find("out of range"), std::string::npos) << problems[0].ToString();
  }
}

// Files parsed ahead on other threads read exactly as files read when asked for: changed ones
// as they are now, broken ones with their problem, each parse used once.
TEST_F(ContentTest, PrefetchedFilesReadAsTheFilesAreWhenAskedFor) {
  // Written before the prefetch, so the failure happens ahead of time and has to be kept until
  // somebody asks for this asset.
  Write("crates/Broken.json", R"({"type": "Crate", "weight": })");
  (*tw)->assets().PrefetchAll();
  // The text parsed ahead held 3 and "wood". Getting 30 and "oak" below shows that the outdated
  // parse was not used.
  Write("crates/Wood.json", R"({"type": "Crate", "weight": 30, "label": "oak"})");  // changed meanwhile
  auto* wood = dynamic_cast<Crate*>((*tw)->assets().LoadAsset("crates/Wood"));
  ASSERT_NE(wood, nullptr);
  EXPECT_EQ(wood->weight, 30);
  EXPECT_EQ(wood->label, "oak");
  // Apple has not changed since the prefetch, the ordinary case, and must give the same result as
  // a direct read.
  auto* apple = dynamic_cast<Crate*>((*tw)->assets().LoadAsset("crates/Apple"));
  ASSERT_NE(apple, nullptr);
  EXPECT_EQ(apple->weight, 1);
  std::vector<ContentError> problems;
  EXPECT_EQ((*tw)->assets().LoadAsset("crates/Broken", &problems), nullptr);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].file, "crates/Broken.json");
  Json again;
  std::vector<ContentError> none;
  // Covers the raw JSON route as well: ReadJson must also notice that the file was replaced after
  // the prefetch. The new root has a different name, so old data would be seen at once.
  Write("prefabs/Pair.json", R"({"type": "Prefab", "root": {"name": "Single"}})");
  ASSERT_TRUE((*tw)->assets().ReadJson("prefabs/Pair.json", again, none));
  EXPECT_EQ(again["root"]["name"], "Single");
}

TEST_F(ContentTest, UnknownFieldIsOnlyAWarningOutsideStrictMode) {
  test::TestWorldOptions o;
  o.assetRoot = root.string();
  // A second world over the same folder, differing from the fixture's in this flag, so the change
  // from error to warning comes from the flag alone.
  o.strict = false;
  test::TestWorld lenient(std::move(o));
  auto problems = lenient.TryLoadScene(R"({"objects": [{"id": "x", "components": [{"type": "Holder", "cout": 1}]}]})");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_TRUE(problems[0].warning);
  // The object is created despite the unknown key, and it is found by its id because the scene
  // gives it no name.
  EXPECT_NE(lenient->Find("x"), nullptr);
}

TEST_F(ContentTest, BrokenAssetNamesItsOwnFileAndField) {
  Write("crates/Bad.json", R"({"type": "Crate", "weight": "heavy"})");
  std::vector<ContentError> problems;
  // The asset is requested directly, with no scene involved, so the file and field reported can
  // only be the asset's own.
  EXPECT_EQ((*tw)->assets().LoadAsset("crates/Bad", &problems), nullptr);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].file, "crates/Bad.json");
  EXPECT_EQ(problems[0].field, "weight");
}

TEST_F(ContentTest, AssetPathsCannotLeaveTheAssetsFolder) {
  std::vector<ContentError> problems;
  EXPECT_EQ((*tw)->assets().LoadAsset("../outside", &problems), nullptr);
  ASSERT_FALSE(problems.empty());
  // The reason has to speak of leaving the folder. A plain missing file error would mean that the
  // path had been followed outside before being refused.
  EXPECT_NE(problems[0].reason.find("leaves the assets folder"), std::string::npos);
}

TEST_F(ContentTest, AsyncLoadReportsProgressWithinNinetyPercentUntilActivation) {
  Write("../scenes-placeholder", "");
  fs::create_directories(root / "scenes");
  Write("scenes/Level.json", R"({"objects": [{"id": "x", "name": "InLevel"}]})");
  auto op = (*tw)->sceneManager().LoadSceneAsync("Level", LoadSceneMode::Additive);
  // Set before the first step, so the load cannot activate its scene however quickly the worker
  // finishes reading.
  op->allowSceneActivation = false;
  // Progress stops at 0.9 while activation is held back, so that value tells that the reading is
  // done. The bound keeps a stuck load from looping forever.
  for (int i = 0; i < 100000 && op->progress() < 0.9f; ++i) {
    tw->Step();
    EXPECT_LE(op->progress(), 0.9f);
    std::this_thread::yield();  // the file is read on a worker thread
  }
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  // Further frames must change nothing: the scene stays loaded but inactive, and its objects
  // cannot be found.
  tw->Step(3);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ((*tw)->Find("InLevel"), nullptr);
  op->allowSceneActivation = true;
  // With everything already read, a single step activates the scene and completes the operation.
  tw->Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_NE((*tw)->Find("InLevel"), nullptr);
}

TEST_F(ContentTest, ReplacingLoadKeepsObjectsThatSurviveSceneChanges) {
  fs::create_directories(root / "scenes");
  // Both objects come from the same scene and differ only in the call that protects one of them,
  // so the replacing load must keep Keeper and drop OnlyOne.
  Write("scenes/One.json", R"({"objects": [{"id": "keep", "name": "Keeper"}, {"id": "x", "name": "OnlyOne"}]})");
  Write("scenes/Two.json", R"({"objects": [{"id": "y", "name": "OnlyTwo"}]})");
  std::vector<ContentError> problems;
  ASSERT_TRUE((*tw)->sceneManager().LoadScene("One", LoadSceneMode::Single, problems));
  (*tw)->DontDestroyOnLoad(*(*tw)->Find("Keeper"));
  // Single mode replaces the objects of the earlier scene. Keeper has to be marked before this
  // call, since the load removes whatever is not protected.
  ASSERT_TRUE((*tw)->sceneManager().LoadScene("Two", LoadSceneMode::Single, problems));
  EXPECT_NE((*tw)->Find("Keeper"), nullptr);
  EXPECT_EQ((*tw)->Find("OnlyOne"), nullptr);
  EXPECT_NE((*tw)->Find("OnlyTwo"), nullptr);
}

}  // namespace
