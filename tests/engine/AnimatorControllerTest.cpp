// Controller files: what a broken one reports, field by field.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/core/World.h"
#include "engine/content/AssetDatabase.h"
#include "support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The valid document that the tests start from; they change copies of it. Positions matter, since
// the tests use them as indices: parameters go, on and v are 0, 1 and 2, and states A and B are 0
// and 1.
const Json kGood = Json::parse(R"({"type": "AnimatorController",
  "parameters": [{"name": "go", "type": "Trigger"}, {"name": "on", "type": "Bool"}, {"name": "v", "type": "Float"}],
  "layers": [{"name": "Base", "defaultState": "A",
    "states": [{"name": "A", "clip": {"name": "a", "length": 1, "loop": true},
                "events": [{"time": 0.5, "function": "F", "arg": 1.5}]},
               {"name": "B"}],
    "anyStateTransitions": [{"to": "B", "conditions": [{"parameter": "go", "mode": "If"}]}],
    "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "on", "mode": "If"}]},
                    {"from": "B", "to": "A", "hasExitTime": true, "exitTime": 1}]}]})");

class AnimatorControllerTest : public ::testing::Test {
 protected:
  // The folder name joins the process id and the test's name, so tests running at the same time do
  // not write into each other's files. The folder is created before the world is given it as its
  // asset root.
  AnimatorControllerTest()
      : root(fs::temp_directory_path() /
             ("isleforge-ctrl-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::create_directories(root / "controllers");
    test::TestWorldOptions o;
    o.assetRoot = root.string();
    tw = std::make_unique<test::TestWorld>(std::move(o));
  }
  ~AnimatorControllerTest() override {
    // The world goes first, so nothing is still using the folder when it is deleted.
    tw.reset();
    fs::remove_all(root);
  }
  std::vector<ContentError> Load(const std::string& name, const Json& doc) {
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before LoadAsset reads it. The file carries the .json ending, while the
    // asset path below leaves it out.
    std::ofstream(root / "controllers" / (name + ".json")) << doc.dump();
    std::vector<ContentError> problems;
    (*tw)->assets().LoadAsset("controllers/" + name, &problems);
    return problems;
  }

  fs::path root;
  std::unique_ptr<test::TestWorld> tw;
};

TEST_F(AnimatorControllerTest, GoodFileLoadsWithItsNamesResolved) {
  ASSERT_TRUE(Load("Good", kGood).empty());
  auto* c = Resources::Load<AnimatorController>("controllers/Good");
  ASSERT_NE(c, nullptr);
  // Parameters are found by their position in the file, and "v" is the third, so its index is 2.
  EXPECT_EQ(c->FindParameter("v"), 2);
  const AnimatorLayer& base = c->layers[0];
  // The names in the file have become state indices: the first transition goes to B, the second
  // starts from B, and B is state 1.
  EXPECT_EQ(base.transitions[0].toIndex, 1);
  EXPECT_EQ(base.transitions[1].fromIndex, 1);
  // std::get throws if the argument is held as another type, so this checks the type as well as
  // the value.
  EXPECT_EQ(std::get<float>(base.states[0].events[0].arg), 1.5f);
}

TEST_F(AnimatorControllerTest, BrokenFilesNameTheField) {
  // One change to the good document and the error it must cause. The pointer uses JSON pointer
  // syntax, the field is the same place as the loader writes it, and the reason is only a part of
  // the message.
  struct Case {
    const char* pointer;
    Json value;
    const char* field;
    const char* reason;
  };
  // Most rows replace a value, but speedParameter and default are absent from the good document
  // and get added. The event time of 2 is wrong because clip "a" lasts 1.
  const Case cases[] = {
      {"/layers/0/transitions/0/to", "C", "layers[0].transitions[0].to", "no state 'C'"},
      {"/layers/0/transitions/0/from", "Z", "layers[0].transitions[0].from", "no state 'Z'"},
      {"/layers/0/transitions/0/conditions/0/parameter", "off", "layers[0].transitions[0].conditions[0].parameter",
       "no parameter 'off'"},
      {"/layers/0/transitions/0/conditions/0/mode", "Greater", "layers[0].transitions[0].conditions[0].mode",
       "Bool"},
      {"/layers/0/transitions/0/conditions", Json::array(), "layers[0].transitions[0].conditions",
       "at least one condition"},
      {"/layers/0/anyStateTransitions/0/to", "Q", "layers[0].anyStateTransitions[0].to", "no state 'Q'"},
      {"/layers/0/defaultState", "Nope", "layers[0].defaultState", "no state 'Nope'"},
      {"/layers/0/states/0/speedParameter", "speed", "layers[0].states[0].speedParameter", "no parameter 'speed'"},
      {"/layers/0/states/0/speedParameter", "on", "layers[0].states[0].speedParameter", "not a Float"},
      {"/layers/0/states/0/events/0/time", 2, "layers[0].states[0].events[0].time", "within the clip"},
      {"/layers/0/states/0/clip/length", 0, "layers[0].states[0].clip.length", "longer than 0"},
      {"/layers/0/states/1/name", "A", "layers[0].states[1].name", "twice"},
      {"/parameters/1/name", "go", "parameters[1].name", "twice"},
      {"/parameters/0/type", "Boolean", "parameters[0].type", "Boolean"},
      {"/parameters/2/default", true, "parameters[2].default", "Float"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pointer) + " = " + c.value.dump());
    Json doc = kGood;
    doc[Json::json_pointer(c.pointer)] = c.value;
    // Names run Bad0, Bad1 and so on, so a case cannot be answered by a controller loaded for an
    // earlier one.
    const std::string name = "Bad" + std::to_string(n++);
    const auto problems = Load(name, doc);
    bool named = false;
    // A single entry has to match in severity, field, file and reason. Further entries are
    // allowed, since one change can break more than one thing: renaming state B to A also leaves
    // the transitions to B without a target.
    for (const ContentError& e : problems)
      named = named || (!e.warning && e.field == c.field && e.file == "controllers/" + name + ".json" &&
                        e.reason.find(c.reason) != std::string::npos);
    EXPECT_TRUE(named) << FormatErrors(problems);
    EXPECT_EQ((*tw)->assets().LoadAsset("controllers/" + name, nullptr), nullptr) << "a broken controller never loads";
  }
}

TEST_F(AnimatorControllerTest, SceneWithABrokenControllerDoesNotLoad) {
  Json doc = kGood;
  doc["layers"][0]["transitions"][0]["to"] = "Missing";
  // The returned problems are ignored here, because this call is needed for the file it writes;
  // the scene load below is what gets checked.
  Load("Broken", doc);
  const auto problems =
      tw->TryLoadScene(R"({"objects": [{"name": "Hero", "components": [{"type": "Animator", "controller": "controllers/Broken"}]}]})");
  ASSERT_FALSE(problems.empty());
  // The hero itself is valid, yet he must not remain in the world when a component's controller is
  // broken.
  EXPECT_EQ((*tw)->Find("Hero"), nullptr);
}

}  // namespace
