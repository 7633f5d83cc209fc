// The cut-out image: draws with a copy of its material whose stencil test is inverted.
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "presentation/CutoutMaskScript.h"
#include "support/TestWorld.h"

TEST(CutoutMaskScript, DrawsWithAFreshInvertedStencilCopyOfItsMaterial) {
  test::TestWorld tw;
  tw.LoadScene(R"({"objects": [{"name": "UI", "rect": {}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Overlay", "rect": {}, "components": [{"type": "Image"}, {"type": "Mask"}], "children": [
      {"name": "Hole", "rect": {}, "components": [{"type": "CutoutMaskScript", "color": [0, 0, 0, 0.5]}]}]}]}]})");
  auto* hole = tw->FindFirst<CutoutMaskScript>();
  ASSERT_NE(hole, nullptr);
  engine::Graphic* asGraphic = hole;  // the painter only knows graphics

  // Without a material of its own it inverts the plain one.
  engine::Material* plain = asGraphic->materialForRendering();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetInt("_StencilComp"), 6);

  engine::Material authored;
  authored.setColor(Color(0.2f, 0.4f, 0.6f, 1.0f));
  authored.SetInt("_StencilComp", 3);
  hole->material = &authored;
  engine::Material* first = asGraphic->materialForRendering();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first, &authored);
  EXPECT_EQ(first->GetInt("_StencilComp"), 6);
  EXPECT_EQ(first->color(), authored.color());
  EXPECT_TRUE(first->isInstance());
  // The authored material is left as it was.
  EXPECT_EQ(authored.GetInt("_StencilComp"), 3);

  // Every query makes a new copy.
  const uint64_t firstId = first->instanceId();
  engine::Material* second = asGraphic->materialForRendering();
  EXPECT_NE(second->instanceId(), firstId);
  EXPECT_EQ(second->GetInt("_StencilComp"), 6);
}
