// The desktop window draws a small scene and its interface, and the screenshot shows them where
// they are on screen. Skips when no display or no OpenGL 3.3 is available.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "support/TestWorld.h"
#include "app/GameWindow.h"
#include "engine/render/Screen.h"
#include "engine/reflect/TypeOf.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/content/AssetDatabase.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/input/Input.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "devtools/VelmoDebugger.h"
#include "engine/platform/Settings.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

constexpr int kWidth = 320, kHeight = 240;
const Color kBackground{0.2f, 0.3f, 0.8f, 1.0f};

struct Pixel {
  int r, g, b;
};

class Scene {
 public:
  explicit Scene(engine::World& w) : world(w) {}

  engine::Camera& AddCamera() {
    auto& so = world.CreateObject("Camera");
    so.setTag("MainCamera");
    so.transform().setPosition({0, 4, -8});
    so.transform().LookAt(Vector3(0, 0.5f, 0));
    auto& cam = so.AddComponent<engine::Camera>();
    cam.clearFlags = engine::CameraClearFlags::SolidColor;
    cam.backgroundColor = kBackground;
    return cam;
  }

  engine::SceneObject& AddShape(engine::PrimitiveShape shape, const Vector3& at, const Vector3& scale,
                                const Color& color) {
    auto mesh = std::make_unique<engine::Mesh>();
    engine::MeshPrimitive p;
    p.shape = shape;
    p.scale = scale;
    p.color = color;
    mesh->primitives.push_back(p);
    auto& so = world.CreateObject("Shape");
    so.transform().setPosition(at);
    so.AddComponent<engine::MeshRenderer>().mesh = mesh.get();
    meshes.push_back(std::move(mesh));
    return so;
  }

  engine::RectTransform& AddRect(const char* name, engine::Transform* parent, Vector2 anchor, Vector2 size) {
    auto& so = world.CreateObject(name, parent, engine::TypeOf<engine::RectTransform>());
    auto& rt = dynamic_cast<engine::RectTransform&>(so.transform());
    rt.setAnchorMin(anchor);
    rt.setAnchorMax(anchor);
    rt.setPivot(anchor);
    rt.setSizeDelta(size);
    rt.setAnchoredPosition({0, 0});
    return rt;
  }

  engine::World& world;
  std::vector<std::unique_ptr<engine::Mesh>> meshes;
};

// The GL driver keeps a few blocks past its own unloading, where the leak checker can no longer
// name them; these tests look at pixels, so what the main thread allocates during them is left out
// of the leak check. Constructed first and destroyed last, around the window and the World.
struct DriverLeaksIgnored {
#if defined(__SANITIZE_ADDRESS__)
  DriverLeaksIgnored() { __lsan_disable(); }
  ~DriverLeaksIgnored() { __lsan_enable(); }
#endif
};

class WindowRender : public ::testing::Test {
 protected:
  DriverLeaksIgnored driverLeaksIgnored;
  void SetUp() override {
    std::string error;
    if (!window.Open(kWidth, kHeight, "render test", &error, false)) GTEST_SKIP() << error;
    window.SetUprightScreen(false);  // these scenes are laid out for the whole landscape window
    window.SetAudioEnabled(false);
    window.Attach(tw.world());
    // A file of this test's own: tests run side by side (and in other checkouts), and a picture
    // half written by another would be read as this one.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path = ::testing::TempDir() + "isleforge-render-" + info->name() + "-" + std::to_string(::getpid()) + ".png";
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }

  // Renders, saves and reads back the screenshot, top row first. Every frame before the last
  // is stepped and drawn as well, as the window does. Called through ASSERT_NO_FATAL_FAILURE:
  // without a picture there are no pixels to look at.
  void Shoot(int frames = 1) {
    for (int i = 1; i < frames; ++i) {
      tw.Step();
      window.Render(tw.world());
    }
    tw.Step(2);
    window.Render(tw.world());
    std::string error;
    ASSERT_TRUE(window.SaveScreenshot(path, &error)) << error;
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 3);
    ASSERT_NE(data, nullptr);
    width = w;
    height = h;
    pixels.assign(data, data + static_cast<size_t>(w) * h * 3);
    stbi_image_free(data);
  }

  // x from the left, y from the top.
  Pixel At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
      ADD_FAILURE() << "pixel " << x << "," << y << " is outside the " << width << "x" << height << " screenshot";
      return {-1, -1, -1};
    }
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  // Where a world point shows in the screenshot.
  Pixel AtWorld(const engine::Camera& cam, const Vector3& p) const {
    const Vector3 s = cam.WorldToScreenPoint(p);
    return At(static_cast<int>(s.x), height - 1 - static_cast<int>(s.y));
  }
  int CountIn(int x0, int y0, int x1, int y1, bool (*match)(Pixel)) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += match(At(x, y)) ? 1 : 0;
    return n;
  }

  test::TestWorld tw;
  app::GameWindow window;
  std::string path;
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
};

bool Near(Pixel p, Color c, int tolerance = 6) {
  auto near = [&](int v, float f) { return std::abs(v - static_cast<int>(f * 255.0f + 0.5f)) <= tolerance; };
  return near(p.r, c.r) && near(p.g, c.g) && near(p.b, c.b);
}

TEST_F(WindowRender, DrawsLitShapesAndTheInterfaceWhereTheyBelong) {
  Scene scene(tw.world());
  engine::Camera& cam = scene.AddCamera();
  auto& sun = tw->CreateObject("Sun");
  sun.transform().setRotation(engine::math::Euler(50, 30, 0));
  sun.AddComponent<engine::Light>();
  scene.AddShape(engine::PrimitiveShape::Box, {0, -0.1f, 0}, {30, 0.2f, 30}, {0.3f, 0.7f, 0.3f, 1});
  scene.AddShape(engine::PrimitiveShape::Sphere, {0, 1, 0}, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1});

  auto& canvasObject = tw->CreateObject("Canvas", nullptr, engine::TypeOf<engine::RectTransform>());
  canvasObject.AddComponent<engine::Canvas>();
  canvasObject.AddComponent<engine::CanvasScaler>().uiScaleMode = engine::CanvasScaler::ScaleMode::ConstantPixelSize;
  engine::Transform* root = &canvasObject.transform();
  // A red badge in the top-left corner: a white image showing a red sprite asset.
  engine::Sprite redSprite;
  redSprite.color = Color::Red();
  scene.AddRect("Badge", root, {0, 1}, {60, 40}).sceneObject().AddComponent<engine::Image>().sprite = &redSprite;
  // A yellow bar in the top-right corner, filled halfway from the left.
  auto& bar = scene.AddRect("Bar", root, {1, 1}, {80, 40}).sceneObject().AddComponent<engine::Image>();
  bar.color = {1, 1, 0, 1};
  bar.type = engine::Image::Type::Filled;
  bar.fillMethod = engine::Image::FillMethod::Horizontal;
  bar.setFillAmount(0.5f);
  // Hidden by its group's alpha.
  auto& ghostRect = scene.AddRect("Ghost", root, {0.5f, 1}, {40, 20});
  ghostRect.sceneObject().AddComponent<engine::CanvasGroup>().alpha = 0.0f;
  ghostRect.sceneObject().AddComponent<engine::Image>().color = Color::Red();
  // A label at the bottom with a magenta word.
  auto& label = scene.AddRect("Label", root, {0.5f, 0}, {200, 40}).sceneObject().AddComponent<engine::Text>();
  label.text = "HI <color=#FF00FF>MMM</color>";
  label.fontSize = 28;
  label.alignment = engine::TextAnchor::MiddleCenter;

  ASSERT_NO_FATAL_FAILURE(Shoot());
  ASSERT_EQ(width, kWidth);
  ASSERT_EQ(height, kHeight);
  SCOPED_TRACE("screenshot: " + path);

  // The view above the horizon is the camera's clear colour.
  EXPECT_TRUE(Near(At(kWidth / 2 + 40, 3), kBackground));
  // The ground's top is lit by the sun from above: bright green, not the dark underside.
  const Pixel ground = AtWorld(cam, {2.5f, 0.0f, -3.0f});
  EXPECT_GT(ground.g, 120);
  EXPECT_GT(ground.g, ground.r + 40);
  // The sphere in the middle is red.
  const Pixel ball = AtWorld(cam, {0, 1, 0});
  EXPECT_GT(ball.r, 100);
  EXPECT_GT(ball.r, ball.g + 60);
  // Interface: top-left badge, half a bar, the hidden image leaves the sky alone.
  EXPECT_TRUE(Near(At(10, 10), Color::Red(), 2));
  EXPECT_TRUE(Near(At(kWidth - 70, 20), {1, 1, 0, 1}, 2));
  EXPECT_TRUE(Near(At(kWidth - 10, 20), kBackground));
  EXPECT_TRUE(Near(At(kWidth / 2, 10), kBackground));
  // The label draws both its white and its magenta run inside its box.
  const int x0 = kWidth / 2 - 100, x1 = kWidth / 2 + 100, y0 = kHeight - 40, y1 = kHeight;
  EXPECT_GT(CountIn(x0, y0, x1, y1, [](Pixel p) { return p.r > 220 && p.g > 220 && p.b > 220; }), 20);
  EXPECT_GT(CountIn(x0, y0, x1, y1, [](Pixel p) { return p.r > 200 && p.g < 90 && p.b > 200; }), 20);
}

// The game is made upright: in a landscape window its screen is an upright band (9:16 at most)
// across the window's middle, so the interface keeps the proportions it was laid out in
// instead of growing with the window's width until it overlapped itself.
TEST_F(WindowRender, InALandscapeWindowTheGameIsAnUprightBandWithItsInterfaceInside) {
  window.SetUprightScreen(true);
  const int upright = 135;  // 240 * 9 / 16
  EXPECT_EQ(window.pixelWidth(), upright);
  EXPECT_EQ(engine::Screen::width, upright) << "the game's screen is the band";
  Scene scene(tw.world());
  scene.AddCamera();
  auto& canvasObject = tw->CreateObject("Canvas", nullptr, engine::TypeOf<engine::RectTransform>());
  canvasObject.AddComponent<engine::Canvas>();
  canvasObject.AddComponent<engine::CanvasScaler>().uiScaleMode = engine::CanvasScaler::ScaleMode::ConstantPixelSize;
  // A red badge in the top-right corner of the game's screen.
  scene.AddRect("Badge", &canvasObject.transform(), {1, 1}, {30, 30}).sceneObject().AddComponent<engine::Image>().color =
      Color::Red();
  ASSERT_NO_FATAL_FAILURE(Shoot());
  EXPECT_EQ(width, upright);
  EXPECT_EQ(height, kHeight);
  EXPECT_TRUE(Near(At(upright - 10, 10), Color::Red(), 2)) << "the corner is the band's, not the window's";
  EXPECT_TRUE(Near(At(upright - 40, 10), kBackground));
}

TEST_F(WindowRender, ScreenshotBeforeAnyFrameFailsAndAnUnwritablePathSaysWhy) {
  std::string error;
  EXPECT_FALSE(window.SaveScreenshot(::testing::TempDir() + "never.png", &error));
  EXPECT_NE(error.find("nothing has been rendered"), std::string::npos) << error;
  window.Render(tw.world());
  EXPECT_FALSE(window.SaveScreenshot("/nonexistent-folder/shot.png", &error));
  EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos) << error;
}

// Losing focus stands the game still and writes what changed; Esc writes it and quits.
TEST_F(WindowRender, LosingFocusPausesAndWritesTheSaveEscGoesToTheGameAndClosingQuitsAfterWriting) {
  engine::KeyValueStore& store = tw->store();
  auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
  auto windowEvent = [](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  };
  bool quit = false;

  store.SetInt("gathered", 1);
  const uint64_t before = store.transactions();
  push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  window.PumpEvents(tw.world(), &quit);
  EXPECT_TRUE(window.paused());
  EXPECT_EQ(store.transactions(), before + 1) << "focus loss did not write the change";
  EXPECT_FALSE(quit);

  push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  window.PumpEvents(tw.world(), &quit);
  EXPECT_FALSE(window.paused());

  store.SetInt("gathered", 2);
  SDL_Event esc{};
  esc.type = SDL_KEYDOWN;
  esc.key.state = SDL_PRESSED;
  esc.key.keysym.sym = SDLK_ESCAPE;
  esc.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  push(esc);
  window.PumpEvents(tw.world(), &quit);
  EXPECT_FALSE(quit) << "Esc is the pause screen's to answer";
  tw.Step();
  EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Escape));

  push(windowEvent(SDL_WINDOWEVENT_CLOSE));
  window.PumpEvents(tw.world(), &quit);
  EXPECT_TRUE(quit);
  EXPECT_EQ(store.transactions(), before + 2) << "closing quit without writing the change";
}

}  // namespace

namespace {

Color FromBytes(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }
int Brightness(Pixel p) { return p.r + p.g + p.b; }

// The island's own light: its ambient settings and the sun of the static scene.
engine::Light& AddIslandLight(engine::World& world, const Vector3& sunAngles) {
  std::vector<engine::ContentError> problems;
  engine::Asset* asset = world.assets().LoadAsset("RenderSettings/Origin", &problems);
  auto* settings = dynamic_cast<engine::RenderSettingsAsset*>(asset);
  EXPECT_NE(settings, nullptr);
  if (settings) settings->Apply();
  std::ifstream file("assets/scenes/Static Scene - Origin.json");
  const nlohmann::json scene = nlohmann::json::parse(file);
  auto& sun = world.CreateObject("Sun");
  sun.transform().setRotation(engine::math::Euler(sunAngles));
  auto& light = sun.AddComponent<engine::Light>();
  bool found = false;
  for (const auto& object : scene.at("objects"))
    if (object.value("id", "") == "sun")
      for (const auto& c : object.at("components"))
        if (c.value("type", "") == "Light") {
          light.color = {c["color"][0], c["color"][1], c["color"][2], 1.0f};
          light.intensity = c.at("intensity");
          light.shadows = engine::LightShadows::Soft;
          found = true;
        }
  EXPECT_TRUE(found) << "the static scene has no sun";
  return light;
}

}  // namespace

// Ambient and sun together are brighter than white; the picture still shows the authored colours.
TEST_F(WindowRender, WhatTheCameraCannotSeeIsNotDrawn) {
  Scene scene(tw.world());
  scene.AddCamera();  // at (0, 4, -8) looking at the origin
  const Color grey = FromBytes(0x80, 0x80, 0x80);
  scene.AddShape(engine::PrimitiveShape::Box, {0, 0.5f, 0}, {1, 1, 1}, grey);       // in front
  scene.AddShape(engine::PrimitiveShape::Box, {0, 0.5f, -20}, {1, 1, 1}, grey);     // behind
  scene.AddShape(engine::PrimitiveShape::Box, {200, 0.5f, 0}, {1, 1, 1}, grey);     // far to the side
  scene.AddShape(engine::PrimitiveShape::Box, {0, 60, 10}, {1, 1, 1}, grey);        // high overhead
  scene.AddShape(engine::PrimitiveShape::Box, {0, 0.5f, 0}, {40, 1, 1}, grey);  // reaching out of sight: drawn
  Shoot();
  EXPECT_EQ(window.drawCalls(), 2);
  EXPECT_EQ(window.culled(), 3);
}

// A crowd of one model (the skeletons of a camp) goes to GL as a few instanced draws, and the
// picture is the one the copies make drawn one at a time: placed, turned, mirrored, tinted, see
// through and overlapping, shadows included. A copy scaled to nothing is not drawn at all.
TEST_F(WindowRender, CopiesOfOneMeshDrawTogetherAndLookAsDrawnOneByOne) {
  Scene scene(tw.world());
  engine::Camera& cam = scene.AddCamera();
  AddIslandLight(tw.world(), {50, 30, 0});
  scene.AddShape(engine::PrimitiveShape::Box, {0, -0.1f, 0}, {30, 0.2f, 30}, FromBytes(0x6D, 0xA5, 0x44));
  std::vector<engine::MeshPrimitive> model(2);
  model[0].shape = engine::PrimitiveShape::Capsule;
  model[0].position = {0, 0.8f, 0};
  model[0].scale = {0.6f, 0.4f, 0.6f};
  model[0].color = FromBytes(0xE0, 0xDC, 0xC8);
  model[1].position = {0.3f, 1.0f, 0.1f};
  model[1].scale = {0.5f, 0.15f, 0.15f};
  model[1].color = FromBytes(0x8A, 0x5A, 0x2B);
  auto& shared = *scene.meshes.emplace_back(std::make_unique<engine::Mesh>());
  shared.primitives = model;

  enum class Look { Plain, Mirrored, Tinted, SeeThrough, Hidden };
  struct Copy {
    Vector3 at;
    float turn;
    Look look;
  };
  const Copy copies[] = {
      {{-3, 0, 2}, 0, Look::Plain},         {{-1.5f, 0, 2}, 40, Look::Plain},   {{0, 0, 2}, 90, Look::Plain},
      {{1.5f, 0, 2}, 130, Look::Plain},     {{3, 0, 2}, 200, Look::Plain},      {{-3, 0, 0}, 300, Look::Plain},
      {{-1.5f, 0, 0}, 20, Look::Mirrored},  {{0, 0, 0}, 60, Look::Tinted},      {{1.5f, 0, 0}, 250, Look::Tinted},
      {{3, 0, 0}, 10, Look::Hidden},        {{-0.8f, 0, -2}, 0, Look::SeeThrough},
      {{-0.4f, 0, -2.6f}, 30, Look::SeeThrough}, {{0, 0, -3.2f}, 60, Look::SeeThrough},
  };
  std::vector<engine::MeshRenderer*> renderers;
  for (const Copy& c : copies) {
    auto& so = tw->CreateObject("Copy");
    so.transform().setPosition(c.at);
    so.transform().setRotation(engine::math::Euler(0, c.turn, 0));
    if (c.look == Look::Mirrored) so.transform().setLocalScale({-1, 1, 1});
    if (c.look == Look::Hidden) so.transform().setLocalScale({0, 0, 0});
    auto& r = so.AddComponent<engine::MeshRenderer>();
    r.mesh = &shared;
    engine::MaterialPropertyBlock block;
    if (c.look == Look::Tinted) block.SetColor(engine::Material::kColor, {0.4f, 0.6f, 1.0f, 1.0f});
    if (c.look == Look::SeeThrough) block.SetColor(engine::Material::kColor, {1.0f, 0.5f, 0.5f, 0.5f});
    r.SetPropertyBlock(block);
    renderers.push_back(&r);
  }

  ASSERT_NO_FATAL_FAILURE(Shoot());
  const std::vector<unsigned char> together = pixels;
  const int togetherCalls = window.drawCalls();
  const Pixel tinted = AtWorld(cam, {0, 0.8f, 0}), hidden = AtWorld(cam, {3, 0.8f, 0});

  // Every copy its own mesh of the same triangles: nothing can be drawn together.
  for (engine::MeshRenderer* r : renderers) {
    auto& own = *scene.meshes.emplace_back(std::make_unique<engine::Mesh>());
    own.primitives = model;
    r->mesh = &own;
  }
  ASSERT_NO_FATAL_FAILURE(Shoot());
  SCOPED_TRACE("screenshot: " + path);
  // The ground, then the plain, mirrored, tinted and see-through copies: one call each.
  EXPECT_EQ(togetherCalls, 5);
  EXPECT_EQ(window.drawCalls(), 1 + 12);
  ASSERT_EQ(pixels.size(), together.size());
  size_t differing = 0;
  for (size_t i = 0; i < pixels.size(); ++i) differing += pixels[i] != together[i];
  EXPECT_EQ(differing, 0u) << "drawn together the copies look different";
  EXPECT_GT(tinted.b, tinted.r + 30) << "the tinted copy is not drawn with its own colour";
  EXPECT_GT(hidden.g, hidden.r + 20) << "the copy scaled to nothing shows";
}

TEST_F(WindowRender, GroundFacingTheSunShowsItsOwnColourUnderTheIslandsLight) {
  Scene scene(tw.world());
  engine::Camera& cam = scene.AddCamera();
  AddIslandLight(tw.world(), {90, 0, 0});  // straight down: the ground faces the sun
  const Color grass = FromBytes(0x6D, 0xA5, 0x44), sand = FromBytes(0xE8, 0xD3, 0x9A);
  scene.AddShape(engine::PrimitiveShape::Box, {-3, -0.1f, 0}, {6, 0.2f, 20}, grass);
  scene.AddShape(engine::PrimitiveShape::Box, {3, -0.1f, 0}, {6, 0.2f, 20}, sand);
  ASSERT_NO_FATAL_FAILURE(Shoot());
  SCOPED_TRACE("screenshot: " + path);
  for (const auto& [where, albedo] : {std::pair{Vector3(-2, 0, 0), grass}, std::pair{Vector3(2, 0, 0), sand}}) {
    const Pixel p = AtWorld(cam, where);
    EXPECT_TRUE(Near(p, albedo, 8)) << p.r << "," << p.g << "," << p.b;
  }
}

TEST_F(WindowRender, AnObjectCastsTheSunsShadowOnTheGround) {
  Scene scene(tw.world());
  engine::Camera& cam = scene.AddCamera();
  cam.transform().setPosition({0, 12, -4});
  cam.transform().LookAt(Vector3(0, 0, 0));
  // The sun shines from the south (-z), 45 degrees up: a pillar's shadow falls to its north.
  AddIslandLight(tw.world(), {45, 0, 0});
  const Color grass = FromBytes(0x6D, 0xA5, 0x44);
  scene.AddShape(engine::PrimitiveShape::Box, {0, -0.1f, 0}, {30, 0.2f, 30}, grass);
  scene.AddShape(engine::PrimitiveShape::Box, {0, 1, 0}, {1, 2, 1}, {0.8f, 0.8f, 0.8f, 1});
  ASSERT_NO_FATAL_FAILURE(Shoot());
  SCOPED_TRACE("screenshot: " + path);
  const Pixel shaded = AtWorld(cam, {0, 0, 1.5f});
  const Pixel lit = AtWorld(cam, {2.5f, 0, 1.5f});
  const Pixel south = AtWorld(cam, {0, 0, -1.5f});
  EXPECT_LT(Brightness(shaded), Brightness(lit) * 3 / 4) << "north of the pillar is not shaded";
  EXPECT_NEAR(Brightness(south), Brightness(lit), 6) << "the sunny side is shaded";
  EXPECT_GT(shaded.g, shaded.r) << "the shadow is the ground's colour, darker";
}

TEST_F(WindowRender, WhatStandsBetweenCameraAndHeroFadesWhileItHidesHim) {
  Scene scene(tw.world());
  engine::Camera& cam = scene.AddCamera();  // follows the hero from the south, high up
  auto& sun = tw->CreateObject("Sun");
  sun.transform().setRotation(engine::math::Euler(50, 30, 0));
  sun.AddComponent<engine::Light>();
  scene.AddShape(engine::PrimitiveShape::Box, {0, -0.1f, 0}, {30, 0.2f, 30}, {0.3f, 0.3f, 0.3f, 1});
  engine::SceneObject& hero = scene.AddShape(engine::PrimitiveShape::Sphere, {0, 0.5f, 0}, {1, 1, 1}, Color::Red());
  hero.setTag("Player");
  // A tree: a tall green block just south of him, right across the line of sight.
  scene.AddShape(engine::PrimitiveShape::Box, {0, 2.5f, -2}, {2, 5, 1}, {0.1f, 0.8f, 0.1f, 1});
  const Vector3 heroAt(0, 0.5f, 0), treeSide(0.7f, 1.0f, -2.5f);

  ASSERT_NO_FATAL_FAILURE(Shoot(30));  // half a second: the fade has run
  SCOPED_TRACE("screenshot: " + path);
  Pixel seen = AtWorld(cam, heroAt);
  EXPECT_GT(seen.r, seen.g) << "the hero does not show through the tree: " << seen.r << "," << seen.g;
  EXPECT_GT(seen.g, 20) << "the tree is not drawn at all";

  // Walked clear: the tree comes back whole.
  hero.transform().setPosition({6, 0.5f, 0});
  ASSERT_NO_FATAL_FAILURE(Shoot(30));
  const Pixel tree = AtWorld(cam, treeSide);
  EXPECT_GT(tree.g, 100);
  EXPECT_LT(tree.r, 40) << "the tree is still faded after the hero left";
}

// A building's panel stands in the world: what is in front of it hides it, unless it is meant
// to show through.
TEST_F(WindowRender, WorldSpacePanelsAreHiddenByWhatStandsInFrontOfThem) {
  Scene scene(tw.world());
  engine::Camera& cam = scene.AddCamera();
  cam.transform().setPosition({0, 1, -8});
  cam.transform().LookAt(Vector3(0, 1, 0));
  auto addPanel = [&](float x, const Color& color, engine::Material* material) {
    auto& canvasObject = tw->CreateObject("Panel", nullptr, engine::TypeOf<engine::RectTransform>());
    canvasObject.AddComponent<engine::Canvas>().renderMode = engine::Canvas::RenderMode::WorldSpace;
    auto& rt = dynamic_cast<engine::RectTransform&>(canvasObject.transform());
    rt.setSizeDelta({2, 2});
    rt.setPosition({x, 1, 0});
    auto& image = scene.AddRect("Face", &rt, {0.5f, 0.5f}, {2, 2}).sceneObject().AddComponent<engine::Image>();
    image.color = color;
    image.material = material;
  };
  auto& sun = tw->CreateObject("Sun");
  sun.transform().setRotation(engine::math::Euler(20, 0, 0));
  sun.AddComponent<engine::Light>();
  engine::Material onTop;
  onTop.SetInt("_ZTest", 8);
  addPanel(-1.5f, Color::Red(), nullptr);
  addPanel(1.5f, {1, 0, 1, 1}, &onTop);
  // A wall in front of the lower half of both panels.
  scene.AddShape(engine::PrimitiveShape::Box, {0, 0.25f, -2}, {8, 1.5f, 0.2f}, {0.1f, 0.1f, 0.9f, 1});

  ASSERT_NO_FATAL_FAILURE(Shoot());
  SCOPED_TRACE("screenshot: " + path);
  const Pixel redTop = AtWorld(cam, {-1.5f, 1.7f, 0}), redLow = AtWorld(cam, {-1.5f, 0.3f, 0});
  EXPECT_TRUE(Near(redTop, Color::Red(), 2)) << "the panel is not drawn";
  EXPECT_GT(redLow.b, 150) << "the wall in front does not hide the panel";
  EXPECT_LT(redLow.r, 60);
  const Pixel pinkLow = AtWorld(cam, {1.5f, 0.3f, 0});
  EXPECT_TRUE(Near(pinkLow, {1, 0, 1, 1}, 2)) << "a panel meant to be on top is hidden";
}

// White interface numbers over sand: the dark edge under them keeps them readable.
TEST_F(WindowRender, LightInterfaceTextKeepsADarkEdgeOverABrightGround) {
  Scene scene(tw.world());
  engine::Camera& cam = scene.AddCamera();
  const Color sand = FromBytes(0xCC, 0xBA, 0x88);
  cam.backgroundColor = sand;
  auto& canvasObject = tw->CreateObject("Canvas", nullptr, engine::TypeOf<engine::RectTransform>());
  canvasObject.AddComponent<engine::Canvas>();
  canvasObject.AddComponent<engine::CanvasScaler>().uiScaleMode = engine::CanvasScaler::ScaleMode::ConstantPixelSize;
  auto& label = scene.AddRect("Count", &canvasObject.transform(), {0.5f, 0.5f}, {200, 60})
                    .sceneObject()
                    .AddComponent<engine::Text>();
  label.text = "24";
  label.fontSize = 36;
  label.alignment = engine::TextAnchor::MiddleCenter;
  ASSERT_NO_FATAL_FAILURE(Shoot());
  SCOPED_TRACE("screenshot: " + path);
  const int x0 = kWidth / 2 - 100, x1 = kWidth / 2 + 100, y0 = kHeight / 2 - 30, y1 = kHeight / 2 + 30;
  auto white = [](Pixel p) { return p.r > 235 && p.g > 235 && p.b > 235; };
  auto shade = [](Pixel p) { return Brightness(p) < 330; };  // darker than the sand
  EXPECT_GT(CountIn(x0, y0, x1, y1, white), 30);
  EXPECT_GT(CountIn(x0, y0, x1, y1, shade), 30) << "the white count has no dark edge";
}

// The developer overlay, drawn by the UI painter over the game: hidden above the top edge until
// opened, then covering the view with its tabs; closed again, an error raises the red strip.
TEST_F(WindowRender, TheDeveloperOverlayOpensOverTheGameAndItsErrorStripRises) {
  engine::Settings::Current().Set(VelmoDebugger::kDeveloperSetting, "true");
  struct Reset {
    ~Reset() { engine::Settings::Current().Set(VelmoDebugger::kDeveloperSetting, "false"); }
  } reset;
  Scene scene(tw.world());
  scene.AddCamera();
  scene.AddShape(engine::PrimitiveShape::Box, {0, 0.5f, 0}, {1, 1, 1}, {0.3f, 0.7f, 0.3f, 1});
  tw.LoadScene(R"({"objects": [{"id": "overlay", "prefab": "prefabs/VelmoDebugger"}]})");
  ASSERT_NE(VelmoDebugger::instance, nullptr);
  auto sky = [](Pixel p) { return Near(p, kBackground, 12); };
  auto orange = [](Pixel p) { return p.r > 220 && p.g > 150 && p.g < 200 && p.b < 120; };
  auto panel = [](Pixel p) { return p.r < 40 && p.g < 40 && p.b < 50; };
  auto red = [](Pixel p) { return p.r > 130 && p.g < 80 && p.b < 80; };
  // A tab's rectangle in screenshot pixels, a pixel in from each edge.
  auto tabCount = [&](const char* name) {
    const engine::Rect r = dynamic_cast<engine::RectTransform&>(tw->Find(name)->transform()).GetWorldRect();
    const int top = kHeight - static_cast<int>(r.y + r.height);
    return std::pair(CountIn(static_cast<int>(r.x) + 1, top + 1, static_cast<int>(r.x + r.width) - 1,
                             kHeight - static_cast<int>(r.y) - 1, orange),
                     static_cast<int>((r.width - 2) * (r.height - 2)));
  };

  ASSERT_NO_FATAL_FAILURE(Shoot(2));
  SCOPED_TRACE("screenshot: " + path);
  EXPECT_GT(CountIn(0, 0, kWidth, 20, sky), kWidth * 20 * 9 / 10);

  VelmoDebugger::instance->ShowDebugger();
  tw.Advance(0.4f);
  ASSERT_NO_FATAL_FAILURE(Shoot());
  SCOPED_TRACE("screenshot: " + path);
  EXPECT_GT(CountIn(0, 20, kWidth, kHeight, panel), kWidth * (kHeight - 20) / 2);
  EXPECT_LT(CountIn(0, 0, kWidth, kHeight, sky), kWidth * kHeight / 50);
  const auto [actionsOrange, actionsArea] = tabCount("Actions");
  EXPECT_GT(actionsOrange, actionsArea / 3);  // the open window's tab
  EXPECT_LT(tabCount("Console").first, 5);

  VelmoDebugger::instance->HideDebugger();
  tw.Advance(0.4f);
  engine::Log::Error("the forge lost its steps");
  tw.Step();
  tw.Advance(0.2f);
  ASSERT_NO_FATAL_FAILURE(Shoot());
  SCOPED_TRACE("screenshot: " + path);
  EXPECT_GT(CountIn(0, kHeight - 10, kWidth, kHeight, red), kWidth * 10 / 2);
  EXPECT_GT(CountIn(0, 0, kWidth, 20, sky), kWidth * 20 * 9 / 10);
}
