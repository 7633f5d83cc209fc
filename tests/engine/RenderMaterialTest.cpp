// Materials shared by renderers, a renderer's own copy, and per-renderer property blocks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/content/AssetDatabase.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "support/AssetFolder.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

using test::AssetFolder;

// Joins the captured messages, one to a line, so that a failed load can show its cause in the test
// output.
std::string LogText(const LogCapture& log) {
  std::string out;
  for (const auto& e : log.entries()) out += e.message + "\n";
  return out;
}

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

class RenderMaterialTest : public ::testing::Test {
 protected:
  // The file is written before the world opens the folder as its asset root, and the material is
  // loaded only once that world exists. The load is not checked here, so each test asserts `wood`
  // before using it.
  RenderMaterialTest() {
    folder.Write("materials/Wood.json", R"({"type": "Material", "color": [0.5, 0.3, 0.1], "metallic": 0.2,
      "emission": true, "emissionColor": [1, 0.5, 0], "floats": [{"name": "_Cutoff", "value": 0.4}],
      "colors": [{"name": "_FresnelColor", "value": "#00FF00"}]})");
    test::TestWorldOptions o;
    o.assetRoot = folder.root.string();
    tw = std::make_unique<test::TestWorld>(std::move(o));
    wood = Resources::Load<Material>("materials/Wood");
  }
  // Every renderer made here holds the same `wood` pointer, so a change to that material shows in
  // all of them until one takes its own copy.
  MeshRenderer& MakeRenderer(const std::string& name) {
    auto& r = (*tw)->CreateObject(name).AddComponent<MeshRenderer>();
    r.setSharedMaterial(wood);
    return r;
  }
  // Declared before the world, so it is destroyed after it and the files outlast their user.
  AssetFolder folder;
  std::unique_ptr<test::TestWorld> tw;
  Material* wood = nullptr;
};

TEST_F(RenderMaterialTest, LoadsNamedValuesFromData) {
  ASSERT_NE(wood, nullptr) << LogText(tw->log());
  // The data gives three components; alpha is filled in as 1.
  EXPECT_EQ(wood->color(), Color(0.5f, 0.3f, 0.1f, 1.0f));
  EXPECT_EQ(wood->GetColor("_Color"), wood->color()) << "the accessor and the name are one value";
  EXPECT_FLOAT_EQ(wood->metallic(), 0.2f);
  EXPECT_FLOAT_EQ(wood->smoothness(), 0.5f) << "unset values keep their defaults";
  EXPECT_TRUE(wood->emissionEnabled());
  EXPECT_EQ(wood->GetColor("_EmissionColor"), Color(1, 0.5f, 0, 1));
  EXPECT_FLOAT_EQ(wood->GetFloat("_Cutoff"), 0.4f);
  EXPECT_EQ(wood->GetColor("_FresnelColor"), Color(0, 1, 0, 1));
  // The data never mentions `_MainTex`, yet it counts as present. A name that is neither built in
  // nor loaded appears only once it is set.
  EXPECT_TRUE(wood->HasProperty("_MainTex"));
  EXPECT_FALSE(wood->HasProperty("_DissolveAmount"));
  wood->SetFloat("_DissolveAmount", 0.7f);
  EXPECT_TRUE(wood->HasProperty("_DissolveAmount"));
}

TEST_F(RenderMaterialTest, OwnMaterialIsACopyTheOthersDoNotSee) {
  ASSERT_NE(wood, nullptr);
  MeshRenderer& a = MakeRenderer("A");
  MeshRenderer& b = MakeRenderer("B");
  // Asking for `material()` is what makes the copy and switches the renderer to it;
  // `sharedMaterial()` only reads.
  Material* own = a.material();
  ASSERT_NE(own, wood);
  EXPECT_EQ(a.material(), own) << "made once, then kept";
  EXPECT_EQ(a.sharedMaterial(), own) << "the renderer now draws with its copy";
  EXPECT_EQ(own->name(), "Wood (Instance)");
  EXPECT_FLOAT_EQ(own->GetFloat("_Cutoff"), 0.4f) << "the copy starts with the asset's values";
  own->setColor(kRed);
  EXPECT_EQ(wood->color(), Color(0.5f, 0.3f, 0.1f, 1.0f));
  EXPECT_EQ(b.sharedMaterial(), wood);
  // Changing the shared material reaches every renderer still sharing it.
  wood->setColor(kBlue);
  EXPECT_EQ(b.EffectiveColor("_Color"), kBlue);
  EXPECT_EQ(a.EffectiveColor("_Color"), kRed);
  // Handing a renderer a material as its own keeps it: no further copy.
  b.setMaterial(own);
  EXPECT_EQ(b.material(), own);
}

TEST_F(RenderMaterialTest, PropertyBlockOverridesOneRendererWithoutACopy) {
  ASSERT_NE(wood, nullptr);
  MeshRenderer& a = MakeRenderer("A");
  MeshRenderer& b = MakeRenderer("B");
  MaterialPropertyBlock block;
  block.SetColor("_Color", kRed);
  block.SetFloat("_DissolveAmount", 0.25f);
  a.SetPropertyBlock(block);
  block.SetColor("_Color", kBlue);  // the renderer took a copy
  EXPECT_EQ(a.EffectiveColor("_Color"), kRed);
  // The material has no `_DissolveAmount`, so this value can come only from the block.
  EXPECT_FLOAT_EQ(a.EffectiveFloat("_DissolveAmount"), 0.25f);
  EXPECT_FLOAT_EQ(a.EffectiveFloat("_Cutoff"), 0.4f) << "names the block lacks come from the material";
  EXPECT_EQ(b.EffectiveColor("_Color"), wood->color());
  EXPECT_EQ(a.sharedMaterial(), wood) << "no material was copied";
  MaterialPropertyBlock out;
  a.GetPropertyBlock(out);
  EXPECT_EQ(out.GetColor("_Color"), kRed);
  // An empty block removes the override altogether, and the colour falls back to the material's.
  a.SetPropertyBlock(MaterialPropertyBlock());
  EXPECT_FALSE(a.hasPropertyBlock());
  EXPECT_EQ(a.EffectiveColor("_Color"), wood->color());
}

TEST_F(RenderMaterialTest, CopiedObjectNamesTheAssetAndKeepsItsOwnCopySeparate) {
  ASSERT_NE(wood, nullptr);
  MeshRenderer& a = MakeRenderer("A");
  // This gives `A` a red runtime copy before it is duplicated, so the duplicate has to choose
  // between that copy and the asset.
  a.material()->setColor(kRed);
  SceneObject& copy = (*tw)->Instantiate(a.sceneObject());
  auto* r = copy.GetComponent<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->sharedMaterial(), wood) << "a runtime copy is not data; the copy starts from the asset";
  EXPECT_FALSE(tw->log().Contains(LogType::Error, "Copy of"));
  // The duplicate makes a second copy from `wood`. Were the two sharing one, `A` would turn blue
  // here.
  r->material()->setColor(kBlue);
  EXPECT_EQ(a.sharedMaterial()->color(), kRed);
}

TEST_F(RenderMaterialTest, WorldMaterialsLiveUntilReleased) {
  ASSERT_NE(wood, nullptr);
  auto& rs = (*tw)->GetSystem<RenderSystem>();
  Material& m = rs.CreateMaterial(wood);
  // The reference watches the material without keeping it alive: it reads as empty once the
  // material is destroyed, while `m` would dangle.
  Ref<Material> ref(&m);
  m.SetInt("_StencilComp", 6);
  EXPECT_EQ(m.GetInt("_StencilComp"), 6);
  // An integer that was never set reads as 0, which also shows that the write went to the copy
  // alone.
  EXPECT_EQ(wood->GetInt("_StencilComp"), 0);
  EXPECT_TRUE(rs.DestroyMaterial(&m));
  EXPECT_TRUE(ref.empty());
  EXPECT_FALSE(rs.DestroyMaterial(wood)) << "assets are not the system's to release";
}

TEST(RenderMaterialDefaults, RendererWithoutMaterialGetsAWhiteOne) {
  test::TestWorld tw;
  auto& r = tw->CreateObject("A").AddComponent<MeshRenderer>();
  // With no material and no block, the fallback passed by the caller is returned.
  EXPECT_EQ(r.EffectiveColor("_Color", kRed), kRed) << "nothing to draw with yet";
  Material* own = r.material();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->color(), Color::White());
  // The white material was made from no asset, so there is none to report even though the renderer
  // now has a material.
  EXPECT_EQ(r.materialAsset(), nullptr) << "nothing to name in data";
}

TEST(RenderSpriteAsset, TextureMustBeAPngInsideTheAssets) {
  AssetFolder folder;
  // The content is no real image, so a successful load shows that the sprite asset checks the path
  // and the file's presence without decoding it.
  folder.Write("sprites/Sword.png", "png bytes");
  struct Case {
    const char* name;
    const char* texture;
    const char* reason;  // empty: loads
  };
  // The two paths outside the folder and the `.bmp` are never created by this test. Their expected
  // reasons still concern the path itself, so "not found" alone would not pass.
  const std::vector<Case> cases = {
      {"Sword", "sprites/Sword.png", ""},
      {"Missing", "sprites/Shield.png", "not found"},
      {"Escape", "../secret.png", "leaves the assets folder"},
      {"Absolute", "/etc/passwd.png", "leaves the assets folder"},
      {"NotPng", "sprites/Sword.bmp", ".png"},
  };
  // All the sprite files are written before the world is created on the folder.
  for (const Case& c : cases)
    folder.Write(std::string("sprites/") + c.name + ".json",
                 std::string(R"({"type": "Sprite", "texture": ")") + c.texture + R"(", "pivot": [0.5, 0]})");
  test::TestWorldOptions o;
  o.assetRoot = folder.root.string();
  test::TestWorld tw(std::move(o));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ContentError> problems;
    // A null result covers both a failed load and an asset of another type; `problems` tells them
    // apart in the output.
    auto* sprite = dynamic_cast<Sprite*>(tw->assets().LoadAsset(std::string("sprites/") + c.name, &problems));
    // An empty reason marks the case that must load; the `continue` keeps it away from the failure
    // checks below.
    if (!*c.reason) {
      ASSERT_NE(sprite, nullptr) << FormatErrors(problems);
      EXPECT_EQ(sprite->texturePath(), (folder.root / "sprites/Sword.png").string());
      EXPECT_EQ(sprite->pivot, Vector2(0.5f, 0.0f));
      continue;
    }
    EXPECT_EQ(sprite, nullptr);
    // Only a fragment is matched, so the rest of the message may change freely.
    EXPECT_NE(FormatErrors(problems).find(c.reason), std::string::npos) << FormatErrors(problems);
  }
}

}  // namespace
