#include "platform/sdl/sdl_window.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/sdl/gl.hpp"

namespace tinfold::platform::sdl {
namespace {

// Touch fingers get ids from 1 on; the mouse is finger 0.
constexpr int MouseFinger = 0;

bool WantsGles() {
  const char* forceEgl = std::getenv("SDL_VIDEO_X11_FORCE_EGL");
  if (forceEgl && std::strcmp(forceEgl, "1") == 0) return true;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "offscreen") == 0;
}

void RequestContext(bool gles) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

}  // namespace

Result<std::unique_ptr<SdlWindow>> SdlWindow::Create(const WindowOptions& options) {
  if (options.Width <= 0 || options.Height <= 0) return Fail("window size must be positive");
  // Touches stay touches: SDL must not also report them as mouse events, nor the mouse as touches.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // SIGINT and SIGTERM become SDL_QUIT, so a terminal's Ctrl+C or a `kill` ends the game
  // like closing its window: the quit listeners save the player state.
  SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "0", SDL_HINT_OVERRIDE);
  // The close button arrives as the window's close event alone, so a screen can ask
  // before quitting; SDL_QUIT then means a close from outside.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    return Fail(std::string("SDL_Init: ") + SDL_GetError());
  }
  std::unique_ptr<SdlWindow> self(new SdlWindow());
  self->headless = options.Headless;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.Headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;

  bool gles = options.Api == WindowOptions::GlApi::Auto ? WantsGles()
                                                        : options.Api == WindowOptions::GlApi::Gles;
  int attempts = options.Api == WindowOptions::GlApi::Auto ? 2 : 1;
  for (int attempt = 0; attempt < attempts && !self->context; ++attempt, gles = !gles) {
    RequestContext(gles);
    self->window.reset(SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, options.Width, options.Height,
                                        flags));
    if (!self->window) continue;
    self->context.reset(SDL_GL_CreateContext(self->window.get()));
    if (self->context) {
      self->gles = gles;
    } else {
      self->window.reset();
    }
  }
  if (!self->context) {
    std::string error = SDL_GetError();
    SDL_Quit();
    return Fail("no GL context: " + error);
  }
  // Headless frames are not paced by a display.
  SDL_GL_SetSwapInterval(options.Headless ? 0 : 1);
  return self;
}

SdlWindow::~SdlWindow() {
  context.reset();
  window.reset();
  SDL_Quit();
}

Vec2 SdlWindow::ScreenSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window.get(), &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlWindow::RequestQuit() {
  quitRequested = true;
}

ScheduleHandle SdlWindow::OnQuit(std::function<void()> listener) {
  auto alive = std::make_shared<bool>(true);
  quitListeners.push_back({alive, std::move(listener)});
  return ScheduleHandle(alive);
}

void SdlWindow::RunQuitListeners() {
  if (quitListenersRan) return;
  quitListenersRan = true;
  auto listeners = quitListeners;
  for (auto& l : listeners) {
    if (*l.alive) l.run();
  }
}

std::string SdlWindow::Renderer() const {
  auto text = [](GLenum name) {
    auto* s = reinterpret_cast<const char*>(glGetString(name));
    return std::string(s ? s : "?");
  };
  return text(GL_VERSION) + " / " + text(GL_RENDERER);
}

void SdlWindow::Swap() {
  SDL_GL_SwapWindow(window.get());
}

int SdlWindow::PumpEvents(double time) {
  input.NextFrame(time);
  SDL_Event event;
  int count = 0;
  while (SDL_PollEvent(&event)) {
    HandleEvent(event);
    ++count;
  }
  return count;
}

void SdlWindow::WaitForEvent(double seconds) {
  const int ms = static_cast<int>(std::clamp(seconds * 1000.0, 0.0, 3'600'000.0));
  // A null event leaves it queued.
  SDL_WaitEventTimeout(nullptr, ms);
}

void SdlWindow::WakeUp() {
  SDL_Event event{};
  event.type = SDL_USEREVENT;
  SDL_PushEvent(&event);
}

void SdlWindow::HandleEvent(const SDL_Event& event) {
  // Mouse positions are window points; the drawable may have more pixels (high DPI).
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window.get(), &ww, &wh);
  auto size = ScreenSize();
  float sx = size.X / static_cast<float>(ww), sy = size.Y / static_cast<float>(wh);
  auto mouse = [&](int x, int y) {
    return Vec2{static_cast<float>(x) * sx, static_cast<float>(y) * sy};
  };
  switch (event.type) {
    case SDL_QUIT:
      RequestQuit();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.CancelAll();
      if (event.window.event == SDL_WINDOWEVENT_CLOSE && !(closeHandler && closeHandler())) {
        RequestQuit();
      }
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_RESTORED) {
        redrawRequested = true;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      if (event.button.button == SDL_BUTTON_LEFT) {
        input.PointerDown(MouseFinger, mouse(event.button.x, event.button.y));
      } else if (panButton == 0 && (event.button.button == SDL_BUTTON_RIGHT ||
                                    event.button.button == SDL_BUTTON_MIDDLE)) {
        panButton = event.button.button;
        panLast = mouse(event.button.x, event.button.y);
        input.AddPan({panLast, {}, true, false});
      }
      break;
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      auto p = mouse(event.motion.x, event.motion.y);
      if (event.motion.state & SDL_BUTTON_LMASK) input.PointerMove(MouseFinger, p);
      if (panButton != 0) {
        input.AddPan({p, {p.X - panLast.X, p.Y - panLast.Y}, false, false});
        panLast = p;
      }
      break;
    }
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      if (event.button.button == SDL_BUTTON_LEFT) {
        input.PointerUp(MouseFinger, mouse(event.button.x, event.button.y));
      } else if (event.button.button == panButton) {
        auto p = mouse(event.button.x, event.button.y);
        input.AddPan({p, {p.X - panLast.X, p.Y - panLast.Y}, false, true});
        panButton = 0;
      }
      break;
    case SDL_MOUSEWHEEL: {
      int mx = 0, my = 0;
      SDL_GetMouseState(&mx, &my);
      float amount = event.wheel.preciseY;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) amount = -amount;
      input.AddWheel({mouse(mx, my), amount});
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touch coordinates are 0..1 of the window.
      Vec2 p{event.tfinger.x * size.X, event.tfinger.y * size.Y};
      int id = static_cast<int>(event.tfinger.fingerId % 100000) + 1;
      if (event.type == SDL_FINGERDOWN) input.PointerDown(id, p);
      if (event.type == SDL_FINGERMOTION) input.PointerMove(id, p);
      if (event.type == SDL_FINGERUP) input.PointerUp(id, p);
      break;
    }
    case SDL_KEYDOWN:
      if (!event.key.repeat) input.AddKey(SDL_GetKeyName(event.key.keysym.sym));
      break;
    case SDL_DROPFILE:
      if (event.drop.file) {
        input.AddDroppedFile(event.drop.file);
        SDL_free(event.drop.file);
      }
      break;
    case SDL_DROPTEXT:
      SDL_free(event.drop.file);  // text is not a photo
      break;
    default:
      break;
  }
}

}  // namespace tinfold::platform::sdl
