// Typing into a text field in the window: the characters go to the field, and the keys that type
// them do not reach the game as well (the developer's space key adds materials). Once the field
// is left the keys are the game's again.
#include <SDL.h>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "app/GameWindow.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

namespace {

class WindowTyping : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();  // the GL driver's own allocations
#endif
    std::string error;
    if (!window.Open(360, 640, "typing test", &error, false)) GTEST_SKIP() << error;
    window.SetAudioEnabled(false);
    window.Attach(tw.world());
    auto& canvas = tw->CreateObject("Canvas", nullptr, engine::TypeOf<engine::RectTransform>());
    canvas.AddComponent<engine::Canvas>();
    auto& fieldObject = tw->CreateObject("Field", &canvas.transform(), engine::TypeOf<engine::RectTransform>());
    field = &fieldObject.AddComponent<engine::InputField>();
    field->textComponent = engine::Ref<engine::Text>(&fieldObject.AddComponent<engine::Text>());
    Frame();
  }
  void TearDown() override {
    window.Close();
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
  }
  void Frame() {
    window.PumpEvents(tw.world(), &quit);
    tw.Step();
  }
  // A key as a keyboard sends it: down, the character it types (if any), up.
  void Press(SDL_Keycode key, const char* text, bool* seenDown) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    if (text) {
      SDL_Event t{};
      t.type = SDL_TEXTINPUT;
      SDL_strlcpy(t.text.text, text, sizeof t.text.text);
      ASSERT_EQ(SDL_PushEvent(&t), 1) << SDL_GetError();
    }
    Frame();
    *seenDown = engine::Input::GetKeyDown(engine::KeyCode::Space);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    Frame();
  }

  test::TestWorld tw;
  app::GameWindow window;
  engine::InputField* field = nullptr;
  bool quit = false;
};

TEST_F(WindowTyping, ASpaceTypedIntoAFieldIsTheFieldsAndOnceTheFieldIsLeftTheGamesAgain) {
  tw->GetSystem<engine::EventSystem>().SetSelectedGameObject(&field->sceneObject());
  field->ActivateInputField();
  bool gameSaw = true;
  Press(SDLK_SPACE, " ", &gameSaw);
  EXPECT_EQ(field->text(), " ");
  EXPECT_FALSE(gameSaw) << "typed into the field, not pressed in the game";

  field->DeactivateInputField();
  Press(SDLK_SPACE, " ", &gameSaw);
  EXPECT_EQ(field->text(), " ") << "a field no longer edited takes nothing";
  EXPECT_TRUE(gameSaw);
}

}  // namespace
