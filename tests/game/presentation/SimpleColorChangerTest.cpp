// Per-object shading values through one shared property block, and the colour fade.
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "presentation/SimpleColorChanger.h"
#include "support/TestWorld.h"

namespace {

// Two renderers and a changer pointing at both; `fields` fills in the changer.
std::string Scene(const std::string& fields) {
  // The text of fields is spliced in right after the comma that follows rend, so it needs at least
  // one member; an empty string would leave that comma dangling in the JSON.
  return R"({"objects": [
    {"id": "a", "name": "A", "components": [{"type": "MeshRenderer"}]},
    {"id": "b", "name": "B", "components": [{"type": "MeshRenderer"}]},
    {"name": "Changer", "components": [{"type": "SimpleColorChanger", "rend": [{"ref": "a"}, {"ref": "b"}], )" +
         fields + "}]}]}";
}

// The world owns the renderers and the changer. The raw pointers are looked up once after loading
// and are usable only while tw lives and the objects have not been destroyed.
struct Fixture {
  test::TestWorld tw;
  engine::MeshRenderer* a = nullptr;
  engine::MeshRenderer* b = nullptr;
  SimpleColorChanger* changer = nullptr;

  explicit Fixture(const std::string& fields) {
    tw.LoadScene(Scene(fields));
    a = tw->Find("A")->GetComponent<engine::MeshRenderer>();
    b = tw->Find("B")->GetComponent<engine::MeshRenderer>();
    changer = tw->FindFirst<SimpleColorChanger>();
  }
};

// Compares channel by channel, so a failure names the channel that is off. A tolerance of zero
// demands the exact value.
void ExpectColorNear(const Color& actual, const Color& expected, float tolerance) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
  EXPECT_NEAR(actual.a, expected.a, tolerance);
}

}  // namespace

TEST(SimpleColorChanger, WritesEveryRendererThroughOneBlockWithoutCopyingMaterials) {
  // The lists differ in length on purpose: emission and metallic have an entry for each renderer,
  // while the others have one entry for two renderers.
  Fixture f(R"("color": [[0.1, 0.2, 0.3, 1]], "emission": [[1, 0, 0, 1], [0, 1, 0, 1]],
              "metallic": [0.2, 0.9], "smoothness": [0.7], "texture": ["sprites/Bark"],
              "fresnel": [0.5], "fresnelColor": [[0, 0, 1, 1]])");
  const engine::MaterialPropertyBlock& first = f.a->propertyBlock();
  const engine::MaterialPropertyBlock& second = f.b->propertyBlock();

  // The second renderer takes what it has its own entry for...
  EXPECT_EQ(first.GetColor("_Emission"), Color(1, 0, 0, 1));
  EXPECT_EQ(second.GetColor("_Emission"), Color(0, 1, 0, 1));
  EXPECT_FLOAT_EQ(first.GetFloat("_Metallic"), 0.2f);
  EXPECT_FLOAT_EQ(second.GetFloat("_Metallic"), 0.9f);
  // ...and whatever the first left in the block for the rest.
  for (const engine::MaterialPropertyBlock* block : {&first, &second}) {
    EXPECT_EQ(block->GetColor("_Color"), Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_FLOAT_EQ(block->GetFloat("_Smoothness"), 0.7f);
    EXPECT_EQ(block->GetTexture("_MainTex"), "sprites/Bark");
    EXPECT_FLOAT_EQ(block->GetFloat("_Fresnel"), 0.5f);
    EXPECT_EQ(block->GetColor("_FresnelColor"), Color(0, 0, 1, 1));
  }
  // The exact list of names pins both the order in which the properties enter the block and the
  // absence of any extra one.
  std::vector<std::string> names;
  for (const auto& p : first.properties().entries()) names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"_Color", "_Emission", "_Metallic", "_Smoothness", "_MainTex",
                                             "_Fresnel", "_FresnelColor"}));
  // Neither renderer was given a material, so null here shows that writing the values did not
  // create one.
  EXPECT_EQ(f.a->sharedMaterial(), nullptr);
  EXPECT_EQ(f.b->sharedMaterial(), nullptr);
}

TEST(SimpleColorChanger, FadesTheFirstColourTowardsTheTargetOnTheFirstRendererOnly) {
  Fixture f(R"("lerpColor": true, "color": [[0, 0, 0, 1]])");
  const Color black(0, 0, 0, 1);

  // At rest until a target is given.
  f.tw.Step(10);
  // Zero tolerance: ten frames with the fade enabled but no target must not move the colour at
  // all.
  ExpectColorNear(f.a->propertyBlock().GetColor("_Color"), black, 0.0f);

  f.changer->ChangeColor(Color::Red());
  f.tw.Step(1);
  // From black to red the gap is 1, so one frame lifts red from 0 to about 0.117 while green and
  // blue stay 0.
  const float oneFrame = SimpleColorChanger::kLerpSpeed * f.tw.frameTime();  // 7/60, about 11 %
  ExpectColorNear(f.a->propertyBlock().GetColor("_Color"), Color(oneFrame, 0, 0, 1), 1e-5f);
  // The faded value is also kept in the changer's own first entry, not just in the renderer's
  // block.
  ExpectColorNear(f.changer->color[0], Color(oneFrame, 0, 0, 1), 1e-5f);

  f.tw.Advance(3.0f);
  ExpectColorNear(f.a->propertyBlock().GetColor("_Color"), Color::Red(), 1e-3f);
  // The second renderer still holds the black it was given at the start, since the fade never
  // reaches it.
  ExpectColorNear(f.b->propertyBlock().GetColor("_Color"), black, 0.0f);
}

TEST(SimpleColorChanger, SetFloatAndClearDataTouchTheFirstRenderer) {
  Fixture f(R"("color": [[0, 1, 0, 1]])");
  f.changer->SetFloat("_DissolveAmount", 0.4f);
  EXPECT_FLOAT_EQ(f.a->propertyBlock().GetFloat("_DissolveAmount"), 0.4f);
  // Setting one float must leave the colour written earlier in the block.
  EXPECT_EQ(f.a->propertyBlock().GetColor("_Color"), Color(0, 1, 0, 1));
  EXPECT_FALSE(f.b->propertyBlock().HasProperty("_DissolveAmount"));

  f.changer->ClearData();
  EXPECT_FALSE(f.a->hasPropertyBlock());
  EXPECT_TRUE(f.b->hasPropertyBlock());
}

TEST(SimpleColorChanger, ToleratesMissingRenderersAndColours) {
  test::TestWorld tw;
  // With neither renderers nor colours, each call has an empty list to cope with. This half has no
  // expectations; getting through it without a crash is the check.
  tw.LoadScene(R"({"objects": [{"name": "Empty", "components": [{"type": "SimpleColorChanger", "lerpColor": true}]}]})");
  auto* empty = tw->FindFirst<SimpleColorChanger>();
  empty->ChangeColor(Color::Red());
  empty->SetFloat("_DissolveAmount", 1.0f);
  empty->ClearData();
  tw.Step(3);

  // A renderer destroyed under the changer is passed over.
  Fixture f(R"("lerpColor": true, "color": [[0, 0, 0, 1]])");
  f.tw->Destroy(f.tw->Find("A"));
  f.tw.Step(1);
  f.changer->ChangeColor(Color::Red());
  f.changer->SetFloat("_DissolveAmount", 1.0f);
  f.tw.Step(3);
  // The first renderer is gone, so the fade can only be observed in the changer's own colour,
  // which must still move towards red.
  EXPECT_GT(f.changer->color[0].r, 0.0f);
}
