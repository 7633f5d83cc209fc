// The scene manager's scene-loaded event: once per successful load, after the scene woke, with
// its mode; never for a load that failed. A large scene loaded in the background is built over
// several frames out of sight and wakes as a load at once would.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/ObjectCodecs.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "support/AssetFolder.h"
#include "support/TestWorld.h"

TEST(SceneLoaded, IsRaisedOncePerLoadThatSucceededAfterItsObjectsExist) {
  test::TestWorldOptions options;
  options.strict = false;
  test::TestWorld tw(std::move(options));
  std::vector<std::string> heard;
  tw->sceneManager().sceneLoaded.Add([&](engine::Scene& scene, engine::LoadSceneMode mode) {
    // Looking for the object inside the handler is what proves the order: the scene's objects must
    // be there when the event is raised. Later additive loads still find the marker because the
    // first scene stays.
    const bool found = tw->Find("Marker") != nullptr;
    heard.push_back(scene.name() + (mode == engine::LoadSceneMode::Additive ? " additive" : " single") +
                    (found ? " with marker" : ""));
  });
  std::vector<engine::ContentError> problems;
  tw->sceneManager().LoadSceneFromText("first", R"({"objects": [{"name": "Marker"}]})",
                                       engine::LoadSceneMode::Single, problems);
  tw->sceneManager().LoadSceneFromText("second", R"({"objects": [{"name": "Other"}]})",
                                       engine::LoadSceneMode::Additive, problems);
  EXPECT_TRUE(problems.empty());
  // An unknown component type makes the whole load fail. The failure goes to problems, and the
  // list of heard events below has no entry for this scene.
  tw->sceneManager().LoadSceneFromText("broken", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})",
                                       engine::LoadSceneMode::Additive, problems);
  EXPECT_FALSE(problems.empty());

  auto op = tw->sceneManager().LoadSceneAsync("Sample", engine::LoadSceneMode::Additive);
  // The bound of 200 frames turns a load that does not finish into a failed assertion instead of
  // an endless loop.
  for (int i = 0; i < 200 && !op->isDone() && !op->failed(); ++i) tw.Step();
  ASSERT_TRUE(op->isDone());
  // Comparing the whole list checks order, mode and number at once, so a repeated event would fail
  // as surely as a lost one.
  EXPECT_EQ(heard, (std::vector<std::string>{"first single with marker", "second additive with marker",
                                             "Sample additive with marker"}));
}

// ---------------------------------------------------------------- a large scene over frames

namespace {

// Writes down when it wakes, is enabled and starts, and whether a find sees the scene meanwhile.
class WakeRecorder : public engine::Behaviour {
 public:
  // The scene loader creates the recorders by type name, so a test cannot hand them a list
  // directly. The pointer is shared by all of them; while it is null, nothing is written down.
  static inline std::vector<std::string>* record = nullptr;
  void Awake() override { Note("awake"); }
  void OnEnable() override { Note("enable"); }
  void Start() override { Note("start"); }

 private:
  void Note(const char* what) {
    if (record) record->push_back(sceneObject().name() + " " + what);
  }
};

// Registration lets scene data name the type in a component entry. The empty body declares no
// fields to load.
REFLECT_TYPE(WakeRecorder, engine::Behaviour) {}

// Roots of 100 objects each; every root and every tenth child wakes with a recorder, and the
// last root refers back to the first, so references must cross slices.
std::string LargeScene(int roots, bool brokenAtTheEnd = false) {
  std::string s = R"({"objects": [)";
  for (int r = 0; r < roots; ++r) {
    const std::string id = "r" + std::to_string(r);
    // The component array is left open here, so that the last root can add one more entry before
    // the bracket closes below.
    s += (r ? "," : "") + std::string(R"({"id": ")") + id + R"(", "name": ")" + id + R"(", "components": [{"type": "WakeRecorder"})";
    // Only the last root differs. It gets either an unknown type, which makes the load fail late,
    // or a follower whose target is the id of the first root.
    if (r == roots - 1) s += brokenAtTheEnd ? R"(, {"type": "NoSuchThing"})" : R"(, {"type": "Follower", "target": {"ref": "r0"}})";
    s += R"(], "children": [)";
    // 99 children and their root make 100 objects. Children 0, 10, ... 90 carry a recorder, which
    // with the root's own gives 11 per root.
    for (int c = 0; c < 99; ++c) {
      s += (c ? "," : "") + std::string(R"({"name": ")") + id + "." + std::to_string(c) + "\"";
      if (c % 10 == 0) s += R"(, "components": [{"type": "WakeRecorder"}])";
      s += "}";
    }
    s += "]}";
  }
  return s + "]}";
}

class Follower : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> target;
};

// Declaring the field here is what lets the loader fill target from the scene text, including the
// reference by id.
REFLECT_TYPE(Follower, engine::Behaviour) { t.field("target", &Follower::target); }

struct LargeSceneLoad : ::testing::Test {
  test::AssetFolder folder;
  std::vector<std::string> record;
  // The pointer is set for the lifetime of one fixture and cleared in the destructor, so no
  // recorder can write into a list that is gone.
  LargeSceneLoad() { WakeRecorder::record = &record; }
  ~LargeSceneLoad() override { WakeRecorder::record = nullptr; }
  // Worlds are made on demand because one test needs two, one after the other, reading the same
  // folder.
  std::unique_ptr<test::TestWorld> World() {
    test::TestWorldOptions o;
    o.assetRoot = folder.root.string();
    return std::make_unique<test::TestWorld>(std::move(o));
  }
};

constexpr int kRoots = 55;  // 5,500 objects: three slices

}  // namespace

TEST_F(LargeSceneLoad, IsBuiltOverSeveralFramesThenWakesInTheOrderOfALoadAtOnce) {
  // Guards the three slices: at 2,750 objects per frame or more, 5,500 would fit into two. If the
  // limit changes, kRoots has to change with it, and so may the frame count expected below.
  static_assert(kRoots * 100 > 2 * engine::SceneManager::kBuildObjectsPerFrame);
  folder.Write("scenes/Large.json", LargeScene(kRoots));
  std::vector<std::string> atOnce;
  {
    auto tw = World();
    std::vector<engine::ContentError> problems;
    ASSERT_TRUE((*tw)->sceneManager().LoadScene("Large", engine::LoadSceneMode::Additive, problems));
    // Awake and OnEnable come with the load, but Start waits for the next frame, so the reference
    // record needs this step to be complete.
    tw->Step();  // the starts
    atOnce = std::move(record);
    // A vector that was moved from has no guaranteed content, so it is cleared before the second
    // run records into it.
    record.clear();
  }
  // Three notes from each of 11 recorders in 55 roots: 3 * 55 * 11 = 1,815. This keeps the later
  // comparison from passing on two short lists.
  ASSERT_EQ(atOnce.size(), 3u * kRoots * 11);

  auto tw = World();
  const size_t before = (*tw)->objectCount();
  auto op = (*tw)->sceneManager().LoadSceneAsync("Large", engine::LoadSceneMode::Additive);
  int frames = 0;
  while (!op->isDone() && !op->failed() && frames < 100) {
    tw->Step();
    ++frames;
    // On the frame that finishes the load the scene is already awake and can be found, so the
    // checks for a hidden scene no longer apply.
    if (op->isDone()) break;
    // Meanwhile the objects exist but nothing of them is seen or awake.
    EXPECT_GT((*tw)->objectCount(), before);
    EXPECT_EQ((*tw)->Find("r0", true), nullptr) << "frame " << frames;
    EXPECT_EQ((*tw)->FindScene("Large"), nullptr);
    EXPECT_TRUE(record.empty()) << "frame " << frames;
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  }
  ASSERT_TRUE(op->isDone());
  EXPECT_EQ(frames, 3) << "one frame per slice of the scene";
  // One more frame for the starts, just as in the run at once, so that both records cover the same
  // events.
  tw->Step();
  EXPECT_EQ(record, atOnce);
  auto* follower = (*tw)->Find("r" + std::to_string(kRoots - 1))->GetComponent<Follower>();
  ASSERT_NE(follower, nullptr);
  // r0 is built in the first slice and r54 in the last, so the reference holds only if ids stay
  // known across frames.
  EXPECT_EQ(follower->target.get(), (*tw)->Find("r0"));
}

TEST_F(LargeSceneLoad, ThatIsBrokenInItsLastSliceLeavesNothingAndWakesNothing) {
  // The unknown type sits in the last root, so objects of earlier slices already exist when the
  // load fails and have to be removed again.
  folder.Write("scenes/Large.json", LargeScene(kRoots, true));
  auto tw = World();
  const size_t before = (*tw)->objectCount();
  auto op = (*tw)->sceneManager().LoadSceneAsync("Large", engine::LoadSceneMode::Additive);
  for (int i = 0; i < 100 && !op->isDone() && !op->failed(); ++i) tw->Step();
  ASSERT_TRUE(op->failed());
  EXPECT_NE(op->problems().at(0).ToString().find("NoSuchThing"), std::string::npos);
  tw->Step();
  // The count returns to what the world held before the load, and the empty record shows that no
  // object woke on the way.
  EXPECT_EQ((*tw)->objectCount(), before);
  EXPECT_TRUE(record.empty());
  EXPECT_EQ((*tw)->sceneManager().failures().size(), 1u);
}
