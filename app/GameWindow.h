#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context (OpenGL ES 3.0 in the browser), the 3D renderer,
// the UI painter over Dear ImGui, OpenAL sound and SDL input, tied to one World at a time.
//
//   GameWindow window;
//   if (!GameWindow::DisplayAvailable() || !window.Open(540, 960, "Isleforge", &error)) ...
//   window.Attach(world);              // before the scene loads, so sounds played on wake are heard
//   while (!quit) {
//     window.PumpEvents(world, &quit);
//     if (!window.paused()) world.Step(pacer.NextStep());   // see FramePacer
//     window.Render(world);
//     window.Present();                // vertical sync as Application::vSyncCount asks
//     pacer.Wait();
//   }
//
// A frame is drawn into an offscreen buffer, so SaveScreenshot shows the last rendered frame
// whether it is called before or after Present.
#include <SDL.h>
#include "app/Gl.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GlRenderer.h"
#include "app/ImGuiGlRenderer.h"
#include "app/SdlInput.h"
#include "app/UiPainter.h"

struct ImGuiContext;
struct ImGuiIO;

namespace engine {
class World;
}

namespace app {

class GameWindow {
 public:
  GameWindow();
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Whether a real display (not SDL's offscreen or dummy driver) can be opened.
  static bool DisplayAvailable();

  // Opens the window (hidden when `visible` is false) and sets the engine's Screen to its size.
  // False with a reason when SDL, the GL 3.3 context or the shaders fail.
  bool Open(int width, int height, const std::string& title, std::string* error, bool visible = true);
  bool isOpen() const { return window_ != nullptr; }

  // Hooks a World up: SDL input as its input backend (unless it already has one, such as a
  // script), OpenAL as its sound (silent when no device opens), the Screen size and the text
  // measurer. PumpEvents and Render call it too; calling it again is harmless.
  void Attach(engine::World& world);
  // Sound off: worlds attached from now on keep their silent backend.
  void SetAudioEnabled(bool on) { audioEnabled_ = on; }

  // Handles what happened since the last call: input for the World (Esc included: the game's
  // pause screen answers it), resizes (the Screen follows), focus lost (paused, the store
  // flushed, everything held let go), F11 full screen, and closing the window (quit, the store
  // flushed).
  void PumpEvents(engine::World& world, bool* quit);
  void Render(engine::World& world);
  // Shows the frame, waiting for the display's refresh when Application::vSyncCount asks for it
  // (and the driver can).
  void Present();
  bool SaveScreenshot(const std::string& pngPath, std::string* error);
  // In place of the game: lines of text on a dark screen (why the game cannot go on), the
  // first as a heading. Shown with Present, like a frame.
  void RenderNotice(const std::vector<std::string>& lines);
  // Takes in the events since the last call; true once the player has closed the window,
  // pressed a key, clicked or touched (a notice is done with).
  bool NoticeDismissed();
  bool paused() const { return paused_; }
  void Close();

  // Called inside each frame's UI pass, after the canvases: room for ImGui windows of our own.
  void SetOverlay(std::function<void(engine::World&)> overlay) { overlay_ = std::move(overlay); }

  // The game's screen in drawable pixels (an upright band across a window wider than it).
  int pixelWidth() const { return pixelWidth_; }
  // On by default, for the game; a drawing test may take the whole of a landscape window.
  void SetUprightScreen(bool on);
  // What the last frame drew of the world: meshes drawn, and renderers left out as out of sight.
  int drawCalls() const { return renderer_.drawCalls(); }
  int culled() const { return renderer_.culled(); }
  int pixelHeight() const { return pixelHeight_; }

 private:
  void Fail(std::string* error, const std::string& why);
  void UpdateScreen();
  void Pause(engine::World& world);
  void HoldSound(engine::World& world);
  void CoverWithAdvert(engine::World& world, bool covered);
  // A tap or click while an advert card shows goes to the card.
  void TapAdvert(engine::World& world, const SDL_Event& e);
  void SetPaused(engine::World& world, bool paused);
  bool EnsureFramebuffer();
  // A frame's parts shared by the game's frame and the notice: the target bound, the
  // interface's ImGui frame begun over the game's screen, and the interface drawn and done.
  void BeginFrame();
  const ImGuiIO& BeginInterface();
  void EndFrame();
  void ReleaseFramebuffer();
  PointerSpace Space() const;
  void ApplyVSync();

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  ImGuiContext* imgui_ = nullptr;
  bool imguiSdl_ = false;
  GlRenderer renderer_;
  ImGuiGlRenderer imguiGl_;
  UiPainter painter_;
  std::shared_ptr<SdlInput> input_;
  bool audioEnabled_ = true;
  bool audioUnavailable_ = false;  // no device opened once: not tried again
  bool paused_ = false;
  bool advertShown_ = false;  // an advert card covered the game at the last events
  float heldTimeScale_ = 1.0f;  // the game's speed when the card came up
  bool fullscreen_ = false;
  bool rendered_ = false;
  int swapInterval_ = -1;  // as last asked of the driver; -1 before the first frame
  // The game's screen is pixelWidth_ x pixelHeight_, screenX_ from the drawable's left edge.
  static constexpr float kWidestAspect = 540.0f / 960.0f;  // the canvases' reference, upright
  int pixelWidth_ = 0, pixelHeight_ = 0;
  int drawableWidth_ = 1, drawableHeight_ = 1;
  int screenX_ = 0;
  bool upright_ = true;
  bool noFramebuffer_ = false;  // no offscreen buffer could be made: drawn straight to the window
  GLuint fbo_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
  int fboWidth_ = 0, fboHeight_ = 0;
  std::function<void(engine::World&)> overlay_;
};

}  // namespace app
