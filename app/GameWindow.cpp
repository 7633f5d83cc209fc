#include "app/GameWindow.h"

#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/AdvertCard.h"
#include "app/FollowCamera.h"
#include "app/GlContext.h"
#include "app/OpenAlBackend.h"
#include "app/Screenshot.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/run/Time.h"
#include "engine/sdk/ServiceSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEvents.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"

namespace app {

// Shared, because the input backend given to each World holds the same object that PumpEvents
// feeds.
GameWindow::GameWindow() : input_(std::make_shared<SdlInput>()) {}

GameWindow::~GameWindow() { Close(); }

namespace {

// Neither an X nor a Wayland desktop to talk to, and no video driver asked for: SDL would try
// them all, and the Wayland client complains on stderr when it finds nothing.
bool NoDesktop() {
  return !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER");
}

}  // namespace

bool GameWindow::DisplayAvailable() {
  if (NoDesktop()) return false;
  // Video is started just to ask the question and stopped again only if it was down before, so
  // asking does not disturb a window that is already open.
  const bool wasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (!wasUp && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  // SDL falls back to drivers that draw nowhere; those are no display for a player.
  const bool real = driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0 &&
                    SDL_GetNumVideoDisplays() > 0;
  if (!wasUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return real;
}

// `why` already holds a copy of SDL's error text, so the SDL calls made by Close cannot change the
// message.
void GameWindow::Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  Close();
}

bool GameWindow::Open(int width, int height, const std::string& title, std::string* error, bool visible) {
  if (window_) return true;
  // Fingers stay fingers and the mouse stays the mouse; the engine decides about emulation.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // A hidden window without a desktop (screenshots, tests) draws off screen straight away.
  if (!visible && NoDesktop()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Fail(error, std::string("no video: ") + SDL_GetError());
    return false;
  }
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // optional: without it only keys steer

  RequestGlContext();
  // A shown window keeps its shape but shrinks to fit the desktop (a 960-pixel portrait window
  // is taller than many laptop screens); hidden ones, for screenshots, keep the size asked for.
  SDL_Rect usable;
  if (visible && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    const double fit = std::min({1.0, 0.9 * usable.w / width, 0.9 * usable.h / height});
    width = static_cast<int>(width * fit);
    height = static_cast<int>(height * fit);
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, width),
                             std::max(1, height), flags);
  if (!window_) {
    Fail(error, std::string("no window: ") + SDL_GetError());
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    Fail(error, std::string("no OpenGL context: ") + SDL_GetError());
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  if (const std::string problem = GlContextProblem(); !problem.empty()) {
    Fail(error, problem);
    return false;
  }

  IMGUI_CHECKVERSION();
  imgui_ = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no window layout files dropped in the working folder
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  painter_.LoadFonts();
  imguiSdl_ = ImGui_ImplSDL2_InitForOpenGL(window_, context_);
  std::string why;
  if (!imguiSdl_ || !imguiGl_.Init(&why) || !renderer_.Init(&why)) {
    Fail(error, why.empty() ? "the UI could not start" : why);
    return false;
  }
  UpdateScreen();
  return true;
}

void GameWindow::Close() {
  // A second call finds nothing left and returns, so the destructor may follow an explicit Close.
  if (!window_ && !context_ && !imgui_) return;
  engine::Text::SetMeasurer({});  // it measures with fonts that are about to go
  if (context_) {
    // GL objects can only be deleted while their context is current, so everything that owns some
    // lets go here, before the context itself is deleted.
    SDL_GL_MakeCurrent(window_, context_);
    renderer_.Shutdown();
    if (imgui_) imguiGl_.Shutdown();
    painter_.ReleaseTextures();
    ReleaseFramebuffer();
  }
  // The SDL backend keeps its data in the ImGui context and must stop before that context is
  // destroyed.
  if (imguiSdl_) ImGui_ImplSDL2_Shutdown();
  imguiSdl_ = false;
  if (imgui_) ImGui::DestroyContext(imgui_);
  imgui_ = nullptr;
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  input_->CloseController();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  rendered_ = false;
  // No wanted interval is below 0, so -1 makes ApplyVSync set the interval again on the next
  // context.
  swapInterval_ = -1;
}

void GameWindow::UpdateScreen() {
  if (!window_) return;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  drawableWidth_ = std::max(1, w);
  drawableHeight_ = std::max(1, h);
  // The game is made for a phone held upright, and its interface scales with the screen's
  // width: in a window wider than that (a landscape window, full screen on a monitor) the
  // interface would grow until it overlapped itself. The game's screen is then an upright band
  // across the middle of the window, black at its sides. Drawn straight to the window (no
  // offscreen buffer to place), it takes the whole window.
  pixelHeight_ = drawableHeight_;
  const int upright = std::max(1, static_cast<int>(std::lround(static_cast<float>(drawableHeight_) * kWidestAspect)));
  pixelWidth_ = upright_ && !noFramebuffer_ ? std::min(drawableWidth_, upright) : drawableWidth_;
  screenX_ = (drawableWidth_ - pixelWidth_) / 2;
  engine::Screen::SetResolution(pixelWidth_, pixelHeight_);
  engine::Screen::orientation =
      pixelWidth_ >= pixelHeight_ ? engine::ScreenOrientation::LandscapeLeft : engine::ScreenOrientation::Portrait;
  float dpi = 0.0f;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0.0f)
    engine::Screen::dpi = dpi;
}

void GameWindow::SetUprightScreen(bool on) {
  upright_ = on;
  UpdateScreen();
}

PointerSpace GameWindow::Space() const {
  PointerSpace s;
  SDL_GetWindowSize(window_, &s.windowWidth, &s.windowHeight);
  s.pixelWidth = drawableWidth_;
  s.pixelHeight = drawableHeight_;
  s.screenX = screenX_;
  s.screenWidth = pixelWidth_;
  return s;
}

void GameWindow::Attach(engine::World& world) {
  if (!window_) return;
  // Cheap enough to restate every frame, and a World's teardown puts both back to defaults.
  UpdateScreen();
  painter_.InstallMeasurer();
  auto& input = world.GetSystem<engine::InputSystem>();
  if (!input.backend()) input.SetBackend(std::make_unique<SdlInputBackend>(input_));
  if (audioEnabled_ && !audioUnavailable_) {
    auto& audio = world.GetSystem<engine::AudioSystem>();
    // The cast tells whether our own backend is already in place, so the sound device is not
    // opened again on every call.
    if (!dynamic_cast<OpenAlBackend*>(&audio.backend())) {
      std::string why;
      if (auto backend = OpenAlBackend::Open(&why)) {
        audio.SetBackend(std::move(backend));
      } else {
        // Remembered, so a machine without sound is not tried and logged again each frame.
        audioUnavailable_ = true;
        engine::Log::Info("Audio: " + why + "; playing silently");
      }
    }
  }
}

namespace {

// The event system when its selection takes typing (an input field being edited).
engine::EventSystem* Typing(engine::World& world) {
  engine::EventSystem* events = world.FindSystem<engine::EventSystem>();
  engine::SceneObject* selected = events ? events->currentSelectedGameObject() : nullptr;
  if (!selected) return nullptr;
  for (const auto& c : selected->components())
    if (auto* field = dynamic_cast<engine::ITextInputHandler*>(c.get()); field && field->Editing()) return events;
  return nullptr;
}

// A key that types a character: while a field is typed in, the character is the field's (it
// comes as text) and the game does not see the key, or the developer's space key would add
// materials with every space typed into the console.
bool TypesText(SDL_Keycode key) { return key >= SDLK_SPACE && key <= '~'; }

// Editing keys for a field being typed in; repeats count, as holding backspace should.
bool EditingKey(const SDL_Keysym& keysym, engine::UiKey& out) {
  if (keysym.sym == SDLK_a && (keysym.mod & KMOD_CTRL)) {
    out = engine::UiKey::SelectAll;
    return true;
  }
  switch (keysym.sym) {
    case SDLK_BACKSPACE: out = engine::UiKey::Backspace; return true;
    case SDLK_DELETE: out = engine::UiKey::Delete; return true;
    case SDLK_LEFT: out = engine::UiKey::Left; return true;
    case SDLK_RIGHT: out = engine::UiKey::Right; return true;
    case SDLK_HOME: out = engine::UiKey::Home; return true;
    case SDLK_END: out = engine::UiKey::End; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: out = engine::UiKey::Submit; return true;
    case SDLK_ESCAPE: out = engine::UiKey::Cancel; return true;
    default: return false;
  }
}

// A strip along the top edge, over the game, while the save is not being written.
void DrawSaveProblem(ImDrawList& list, ImVec2 size, const std::string& problem) {
  const float unit = size.x / 540.0f;
  const float text = 15.0f * unit, pad = 5.0f * unit;
  const std::string line = "Your progress is not being saved: " + problem;
  ImFont* font = ImGui::GetFont();
  const float height = font->CalcTextSizeA(text, FLT_MAX, size.x - 2.0f * pad, line.c_str()).y + 2.0f * pad;
  list.AddRectFilled(ImVec2(0.0f, 0.0f), ImVec2(size.x, height), IM_COL32(150, 28, 28, 225));
  list.AddText(font, text, ImVec2(pad, pad), IM_COL32(255, 255, 255, 255), line.c_str(), nullptr, size.x - 2.0f * pad);
}

}  // namespace

void GameWindow::Pause(engine::World& world) {
  // Minimizing can bring a focus-lost and a minimized event; only the first one, while still
  // running, writes the save.
  if (!paused_) world.store().Flush();
  SetPaused(world, true);
  // Once the focus is gone, the release of a held key or button goes elsewhere, and without this
  // it would seem to stay down.
  input_->ReleaseAll();
}

void GameWindow::SetPaused(engine::World& world, bool paused) {
  paused_ = paused;
  HoldSound(world);
}

// While the game stands still (in the background, or under an advert) its sounds hold too, and
// carry on where they were.
void GameWindow::HoldSound(engine::World& world) {
  if (auto* audio = world.FindSystem<engine::AudioSystem>())
    if (auto* al = dynamic_cast<OpenAlBackend*>(&audio->backend())) al->SetPaused(paused_ || advertShown_);
}

// A full-screen advert takes the game's place as it does on a phone: the game holds still under
// it (its time stops, while the services' own clock runs on so the advert counts down and
// closes), everything the player held is let go, and until it closes every tap, click, key and
// stick move goes to the card. Then the game carries on at the speed it had.
void GameWindow::CoverWithAdvert(engine::World& world, bool covered) {
  advertShown_ = covered;
  if (covered) {
    heldTimeScale_ = engine::Time::timeScale;
    engine::Time::timeScale = 0.0f;
    input_->ReleaseAll();
  } else if (engine::Time::timeScale == 0.0f) {
    engine::Time::timeScale = heldTimeScale_;
  }
  HoldSound(world);
}

void GameWindow::PumpEvents(engine::World& world, bool* quit) {
  if (!window_) {
    if (quit) *quit = true;
    return;
  }
  Attach(world);
  auto requestQuit = [&] {
    world.store().Flush();
    if (quit) *quit = true;
  };
  const bool advert = world.GetSystem<engine::ServiceSystem>().ads().Showing().has_value();
  if (advert != advertShown_) CoverWithAdvert(world, advert);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (imguiSdl_) ImGui_ImplSDL2_ProcessEvent(&e);
    switch (e.type) {
      case SDL_QUIT:
        requestQuit();
        continue;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND:
        Pause(world);
        continue;
      case SDL_APP_DIDENTERFOREGROUND:
        SetPaused(world, false);
        continue;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
            Pause(world);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED:
            SetPaused(world, false);
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            UpdateScreen();
            break;
          case SDL_WINDOWEVENT_CLOSE:
            requestQuit();
            break;
          default:
            break;
        }
        continue;
      case SDL_TEXTINPUT:
        if (ImGui::GetIO().WantCaptureKeyboard) continue;
        if (engine::EventSystem* typing = Typing(world)) typing->ProcessTextInput(e.text.text);
        continue;
      case SDL_KEYDOWN:
        if (engine::UiKey key; !ImGui::GetIO().WantCaptureKeyboard && EditingKey(e.key.keysym, key)) {
          if (engine::EventSystem* typing = Typing(world)) {
            // Esc ends the edit rather than the game while a field is being typed in.
            typing->ProcessKey(key);
            if (key == engine::UiKey::Cancel) continue;
          }
        }
        if (!ImGui::GetIO().WantCaptureKeyboard && TypesText(e.key.keysym.sym) && Typing(world)) continue;
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
          fullscreen_ = !fullscreen_;
          SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
          UpdateScreen();
          continue;
        }
        break;
      default:
        break;
    }
    // An overlay window of ours that holds the pointer or the keyboard keeps it from the game.
    const ImGuiIO& io = ImGui::GetIO();
    const bool pointer = e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
                         e.type == SDL_MOUSEWHEEL;
    const bool keys = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT;
    if ((pointer && io.WantCaptureMouse) || (keys && io.WantCaptureKeyboard)) continue;
    const bool finger = e.type == SDL_FINGERDOWN || e.type == SDL_FINGERMOTION || e.type == SDL_FINGERUP;
    const bool pad = e.type == SDL_CONTROLLERAXISMOTION || e.type == SDL_CONTROLLERBUTTONDOWN ||
                     e.type == SDL_CONTROLLERBUTTONUP;
    if (advert && (pointer || finger || keys || pad)) {
      TapAdvert(world, e);
      continue;
    }
    input_->Handle(e, Space());
  }
}

void GameWindow::TapAdvert(engine::World& world, const SDL_Event& e) {
  // The card is laid out in points over the game's screen, as the interface is drawn.
  const PointerSpace space = Space();
  const float pointsPerPixel = static_cast<float>(space.windowWidth) / static_cast<float>(drawableWidth_);
  const engine::Vector2 window(static_cast<float>(space.windowWidth), static_cast<float>(space.windowHeight));
  const engine::Vector2 size(static_cast<float>(pixelWidth_) * pointsPerPixel, window.y);
  const float left = static_cast<float>(screenX_) * pointsPerPixel;
  engine::Vector2 point;
  if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
    point = engine::Vector2(static_cast<float>(e.button.x) - left, static_cast<float>(e.button.y));
  else if (e.type == SDL_FINGERDOWN)
    point = engine::Vector2(e.tfinger.x * window.x - left, e.tfinger.y * window.y);
  else
    return;
  AdvertCard::Tap(world.GetSystem<engine::ServiceSystem>().ads(), point, size);
}

bool GameWindow::EnsureFramebuffer() {
  if (fbo_ && fboWidth_ == pixelWidth_ && fboHeight_ == pixelHeight_) return true;
  ReleaseFramebuffer();
  glGenFramebuffers(1, &fbo_);
  glGenRenderbuffers(1, &colorBuffer_);
  glGenRenderbuffers(1, &depthBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, pixelWidth_, pixelHeight_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, pixelWidth_, pixelHeight_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    ReleaseFramebuffer();
    // Drawn straight to the window from now on, over all of it.
    noFramebuffer_ = true;
    UpdateScreen();
    return false;
  }
  fboWidth_ = pixelWidth_;
  fboHeight_ = pixelHeight_;
  return true;
}

void GameWindow::ReleaseFramebuffer() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
  if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
  // Cleared ids make a second call harmless, and the cleared size makes EnsureFramebuffer build
  // anew. The context must be current whenever there is something to delete.
  fbo_ = colorBuffer_ = depthBuffer_ = 0;
  fboWidth_ = fboHeight_ = 0;
}

void GameWindow::BeginFrame() {
  SDL_GL_MakeCurrent(window_, context_);
  // Without an offscreen buffer the frame goes straight to the window.
  glBindFramebuffer(GL_FRAMEBUFFER, EnsureFramebuffer() ? fbo_ : 0);
}

const ImGuiIO& GameWindow::BeginInterface() {
  ImGui_ImplSDL2_NewFrame();
  // The interface is painted over the game's screen, not the whole window.
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize.x *= static_cast<float>(pixelWidth_) / static_cast<float>(drawableWidth_);
  ImGui::NewFrame();
  return io;
}

void GameWindow::EndFrame() {
  ImGui::Render();
  imguiGl_.Render(ImGui::GetDrawData(), pixelWidth_, pixelHeight_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  rendered_ = true;
}

void GameWindow::Render(engine::World& world) {
  if (!window_) return;
  Attach(world);
  FollowCamera::Apply(world);
  BeginFrame();
  renderer_.Draw(world, pixelWidth_, pixelHeight_);

  const ImGuiIO& io = BeginInterface();
  const float toDrawList = io.DisplaySize.x > 0.0f ? io.DisplaySize.x / static_cast<float>(pixelWidth_) : 1.0f;
  painter_.Paint(world, *ImGui::GetBackgroundDrawList(),
                 engine::Vector2(static_cast<float>(pixelWidth_), static_cast<float>(pixelHeight_)), toDrawList);
  if (overlay_) overlay_(world);
  // For as long as the save is not being written (read-only, not usable, a write that failed),
  // the player is told so on screen, not only when the game ends and his progress is gone.
  if (const std::string& problem = world.store().problem(); !problem.empty())
    DrawSaveProblem(*ImGui::GetForegroundDrawList(), io.DisplaySize, problem);
  // A showing advert covers everything, the developer overlay too.
  AdvertCard::Draw(world.GetSystem<engine::ServiceSystem>().ads(), *ImGui::GetForegroundDrawList(), io.DisplaySize);
  EndFrame();
}

void GameWindow::RenderNotice(const std::vector<std::string>& lines) {
  if (!window_) return;
  UpdateScreen();
  BeginFrame();
  glViewport(0, 0, pixelWidth_, pixelHeight_);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.08f, 0.09f, 0.12f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const ImGuiIO& io = BeginInterface();
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  // Sized to the screen as the game's own interface is: by its width.
  const float unit = io.DisplaySize.x / 540.0f;
  const float margin = 24.0f * unit, width = io.DisplaySize.x - 2.0f * margin;
  ImFont* font = ImGui::GetFont();
  float y = margin * 2.0f;
  for (size_t i = 0; i < lines.size() && y < io.DisplaySize.y - margin; ++i) {
    const float size = (i == 0 ? 26.0f : 17.0f) * unit;
    const ImU32 colour = i == 0 ? IM_COL32(255, 120, 100, 255) : IM_COL32(232, 232, 232, 255);
    const char* text = lines[i].c_str();
    list.AddText(font, size, ImVec2(margin, y), colour, text, nullptr, width);
    y += font->CalcTextSizeA(size, FLT_MAX, width, text).y + size * 0.6f;
  }
  EndFrame();
}

bool GameWindow::NoticeDismissed() {
  bool done = false;
  for (SDL_Event e; SDL_PollEvent(&e);) {
    switch (e.type) {
      case SDL_QUIT:
      case SDL_KEYDOWN:
      case SDL_MOUSEBUTTONDOWN:
      case SDL_FINGERDOWN:
        done = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) done = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreen();
        break;
      default:
        break;
    }
  }
  return done;
}

void GameWindow::Present() {
  if (!window_) return;
  if (fbo_ && rendered_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    if (screenX_ > 0) {
      // The bars beside an upright screen.
      glDisable(GL_SCISSOR_TEST);
      glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    glBlitFramebuffer(0, 0, fboWidth_, fboHeight_, screenX_, 0, screenX_ + fboWidth_, fboHeight_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  ApplyVSync();
  SDL_GL_SwapWindow(window_);
}

void GameWindow::ApplyVSync() {
  // A negative count is treated as 0, which asks for no waiting.
  const int wanted = std::max(engine::Application::vSyncCount, 0);
  if (wanted == swapInterval_) return;
  // What was asked for is stored, not what the driver granted, so a driver that refuses is not
  // asked again every frame.
  swapInterval_ = wanted;
  // Drivers that cannot wait for every second refresh can usually wait for each one.
  if (SDL_GL_SetSwapInterval(wanted) != 0 && wanted > 1) SDL_GL_SetSwapInterval(1);
}

bool GameWindow::SaveScreenshot(const std::string& pngPath, std::string* error) {
  if (!window_ || !rendered_) {
    if (error) *error = "cannot write screenshot '" + pngPath + "': nothing has been rendered yet";
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // The buffer's own size is used, since a resize after Render changes the pixel size but not the
  // picture.
  int w = fboWidth_, h = fboHeight_;
  if (fbo_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  } else {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Here the frame lives in the back buffer, whose contents are undefined after a swap, so the
    // shot has to be taken between Render and Present.
    glReadBuffer(GL_BACK);
    w = pixelWidth_;
    h = pixelHeight_;
  }
  const PixelImage image = ReadFramebuffer(w, h);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return WritePng(image, pngPath, error);
}

}  // namespace app
