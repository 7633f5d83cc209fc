// The camera tuning values the developer overlay edits.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/reflect/DataContext.h"
#include "presentation/CameraDebug.h"
#include "support/TestWorld.h"

// The scene authors no values, so the numbers checked first are the component's own defaults.
TEST(CameraDebug, HoldsTheTuningDefaultsAndOffersEachToTheOverlay) {
  test::TestWorld tw;
  tw.LoadScene(R"({"objects": [{"name": "Camera", "components": [{"type": "CameraDebug"}]}]})");
  auto* cam = tw->FindFirst<CameraDebug>();
  ASSERT_NE(cam, nullptr);
  EXPECT_TRUE(cam->czameraPerspectiveProjection);
  EXPECT_FLOAT_EQ(cam->czameraDistance, 23.0f);
  EXPECT_FLOAT_EQ(cam->czameraAngle, 43.7f);
  EXPECT_FLOAT_EQ(cam->czameraOffsetX, 0.5f);
  EXPECT_FLOAT_EQ(cam->cameraOffsetY, 0.5f);

  const engine::TypeInfo& type = engine::TypeOf<CameraDebug>();
  // Fields are found by their exact spelling, so renaming one in the component means changing it
  // here too. Each must also keep its kind.
  const std::pair<const char*, const char*> marked[] = {{"czameraPerspectiveProjection", "bool"},
                                                        {"czameraDistance", "float"},
                                                        {"czameraAngle", "float"},
                                                        {"czameraOffsetX", "float"},
                                                        {"cameraOffsetY", "float"}};
  for (auto [name, kind] : marked) {
    const engine::FieldInfo* f = type.FindField(name);
    ASSERT_NE(f, nullptr) << name;
    // The markers are bit flags, so a field may carry others besides this one.
    EXPECT_TRUE(f->markers & engine::kConsoleField) << name;
    EXPECT_EQ(f->kind, kind) << name;
  }

  // An edit from the overlay lands in the live component.
  engine::LoadContext ctx(nullptr, "");
  // Writes through the field's reflected reader straight into the component's data, as a JSON
  // value. The reader returns whether it accepted the value, and the checks below confirm that the
  // same live object changed.
  ASSERT_TRUE(type.FindField("czameraDistance")->read(engine::DataOf(cam), engine::Json(30.5), ctx));
  ASSERT_TRUE(type.FindField("czameraPerspectiveProjection")->read(engine::DataOf(cam), engine::Json(false), ctx));
  EXPECT_FLOAT_EQ(cam->czameraDistance, 30.5f);
  EXPECT_FALSE(cam->czameraPerspectiveProjection);
}
