/*
 * Opens the SDL window with its GL context and turns SDL's events into the input state. Create
 * works in a fixed order: hints and environment first, then SDL_Init, then the placement, then a
 * window and context pair, with the GL attributes set before each window. The scale, fit and
 * placement functions take plain values, so Create only feeds them what SDL reports about the
 * displays. PumpEvents starts a new input frame and passes each queued event to HandleEvent, which
 * converts positions to drawable pixels. The windowed geometry is noted at the start, on moves and
 * resizes and before full screen, and State returns it in the form that PlaceWindow takes as
 * Remembered.
 */
#include "platform/sdl/sdl_window.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <EGL/egl.h>

#include "codec/png_decoder.hpp"
#include "platform/log.hpp"
#include "platform/sdl/gl.hpp"

namespace tinfold::platform::sdl {
namespace {

// Picks the API that Auto tries first. It needs SDL's video to be running, since the driver name
// is null before that. Only the exact value "1" forces EGL; with anything else the driver decides.
bool WantsGles() {
  const char* forceEgl = std::getenv("SDL_VIDEO_X11_FORCE_EGL");
  if (forceEgl && std::strcmp(forceEgl, "1") == 0) return true;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "offscreen") == 0;
}

#if defined(__SANITIZE_ADDRESS__)
// LeakSanitizer checks after SDL has unloaded the GL driver, when the blocks that
// only the driver's globals held (some 7 KB of Mesa's EGL and software rasteriser) look
// lost. Every library loaded now stays loaded, so they are seen as held.
void KeepLibrariesLoaded() {
  std::vector<std::string> names;
  // The main program is listed with an empty name and is skipped; returning 0 keeps the walk
  // going.
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* out) {
        if (info->dlpi_name && *info->dlpi_name) {
          static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
        }
        return 0;
      },
      &names);
  // RTLD_NOLOAD finds only what is loaded already, and RTLD_NODELETE then pins it, so the returned
  // handle need not be kept.
  for (const auto& name : names) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}
#endif

// The attributes apply to windows created afterwards, so this must run before SDL_CreateWindow.
// The reset clears what an earlier attempt with the other API asked for.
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
  // Zero asks for no depth bits; without this line SDL would ask for its default of 16.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

bool OnWayland() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "wayland") == 0;
}

// A failed query counts as 0 dots per inch, which DesktopScale takes as unknown, so GDK_SCALE
// alone can then raise the scale.
float DisplayScale(int display) {
  float horizontal = 0;
  if (SDL_GetDisplayDPI(display, nullptr, &horizontal, nullptr) != 0) horizontal = 0;
  return DesktopScale(horizontal, std::getenv("GDK_SCALE"), OnWayland());
}

// The packaged icon as the window's own; a desktop that knows the app id may show its
// themed icon instead.
void SetIcon(SDL_Window* window, const std::string& path) {
  // The icon is optional: each failure here returns, at most with a warning, and the window opens
  // without it.
  if (path.empty()) return;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return LogWarning("window: no icon at ", path);
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[16384];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  std::fclose(file);
  auto image = codec::DecodePngRgba(bytes, codec::RowOrder::TopDown);
  if (!image) return LogWarning("window: the icon does not decode: ", image.error().Message);
  // The surface borrows the decoded pixels instead of copying them, so image must outlive it. It
  // does, because locals are destroyed in reverse order. A row is Width * 4 bytes, with no
  // padding.
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(image->Pixels.data(), image->Width,
                                                        image->Height, 32, image->Width * 4,
                                                        SDL_PIXELFORMAT_RGBA32));
  if (surface) SDL_SetWindowIcon(window, surface.get());
}

// An entry's index is SDL's display index, which PlaceWindow hands back as Display. A display
// whose queries fail therefore still gets an entry; its empty bounds hold no point, so DisplayAt
// passes over it.
std::vector<DisplayArea> ConnectedDisplays() {
  std::vector<DisplayArea> displays;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds{}, usable{};
    if (SDL_GetDisplayBounds(i, &bounds) != 0) bounds = {};
    if (SDL_GetDisplayUsableBounds(i, &usable) != 0) usable = bounds;
    displays.push_back({bounds.x, bounds.y, bounds.w, bounds.h, usable.x, usable.y, usable.w,
                        usable.h, DisplayScale(i)});
  }
  return displays;
}

// Asks EGL to keep the back buffer's pixels across swaps, when the current context is
// EGL's (SDL's GLX contexts have no such promise).
bool KeepBackBuffer() {
  // Both calls report "none" when the current context is not EGL's, so the context must be current
  // before this runs.
  EGLDisplay display = eglGetCurrentDisplay();
  EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
  if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return false;
  EGLint behaviour = 0;
  // The surface's configuration may not allow preserved swaps, so the value is read back and only
  // a confirmed one counts.
  return eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED) &&
         eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) &&
         behaviour == EGL_BUFFER_PRESERVED;
}

// The display that holds the point, if any.
std::optional<int> DisplayAt(const std::vector<DisplayArea>& displays, Vec2 point) {
  for (std::size_t i = 0; i < displays.size(); ++i) {
    const auto& d = displays[i];
    // The right and bottom edges are excluded, so a point on a shared border has one owner: with
    // displays at 0 to 1920 and 1920 to 3840, x = 1920 is on the second.
    if (point.X >= static_cast<float>(d.X) && point.Y >= static_cast<float>(d.Y) &&
        point.X < static_cast<float>(d.X + d.Width) &&
        point.Y < static_cast<float>(d.Y + d.Height)) {
      return static_cast<int>(i);
    }
  }
  return std::nullopt;
}

}  // namespace

std::string NoDisplayReason(const char* display, const char* waylandDisplay,
                            const char* videoDriver) {
  // An empty variable counts the same as one that is not set.
  auto given = [](const char* value) { return value && *value; };
  if (given(display) || given(waylandDisplay)) return {};
  // The x11 and wayland drivers need one of the variables just found missing, so naming them does
  // not help.
  if (given(videoDriver) && std::strcmp(videoDriver, "x11") != 0 &&
      std::strcmp(videoDriver, "wayland") != 0) {
    return {};
  }
  return "no display: set DISPLAY or WAYLAND_DISPLAY, or run with --headless";
}

float DesktopScale(float dotsPerInch, const char* desktopScale, bool logicalPoints) {
  if (logicalPoints) return 1;
  // 144 dots per inch give 1.5. 109 give 4.54 quarters, which round to 5, so 1.25.
  float scale = dotsPerInch > 0 ? std::round(dotsPerInch / 96.0f * 4.0f) / 4.0f : 1.0f;
  if (desktopScale && *desktopScale) {
    int whole = 0;
    auto end = desktopScale + std::strlen(desktopScale);
    auto [at, ec] = std::from_chars(desktopScale, end, whole);
    // The whole string must be a number, so "1.5" and "2x" are ignored.
    if (ec == std::errc() && at == end && whole >= 1) {
      scale = std::max(scale, static_cast<float>(whole));
    }
  }
  // 72 dots per inch would give 0.75, but the scale does not go below 1.
  return std::clamp(scale, 1.0f, 4.0f);
}

float FitScale(float w, float h, float usableW, float usableH, bool remembered) {
  // Written as a negated comparison so that NaN is caught too, along with zero and negative sizes.
  if (!(w > 0) || !(h > 0)) return 1.0f;
  // A first window leaves room for the title bar and the panel's edge; a remembered
  // one was placed by the player and fitted then.
  const float marginW = remembered ? 1.0f : 0.96f, marginH = remembered ? 1.0f : 0.92f;
  // A first window of 540x960 on a usable 1366x728 gets 728 * 0.92 / 960, about 0.70; a remembered
  // one of that size gets 728 / 960, about 0.76.
  return std::min({1.0f, usableW * marginW / w, usableH * marginH / h});
}

// Works in stages: find the display of the remembered place, drop a remembered size that is too
// small, scale a default size, then fit it. From start to end, kept is non-null only while the
// remembered window is still in use.
WindowPlacement PlaceWindow(const WindowOptions& options,
                            const std::vector<DisplayArea>& displays) {
  const WindowState* kept = options.Remembered ? &*options.Remembered : nullptr;
  std::optional<int> display;
  if (kept && kept->Position) {
    // Tests a point a little inside the corner, so a window at x = -30 still counts as on the
    // display (-30 + 40 = 10), while one at 1900 on a display 1920 wide does not.
    display = DisplayAt(displays, {kept->Position->X + 40, kept->Position->Y + 20});
    if (!display) LogInfo("window: its place is on no display now; it opens centred");
  }
  // Without displays area is null, and the scale and fit steps are skipped.
  const DisplayArea* area = displays.empty() ? nullptr : &displays[display.value_or(0)];
  const bool usableKnown = area && area->UsableWidth > 0 && area->UsableHeight > 0;
  if (kept) {
    // A display smaller than the minimum holds no larger window.
    const int minW = usableKnown ? std::min(MinimumSide, area->UsableWidth) : MinimumSide;
    const int minH = usableKnown ? std::min(MinimumSide, area->UsableHeight) : MinimumSide;
    if (kept->Width < minW || kept->Height < minH) {
      LogWarning("window: the kept size ", kept->Width, "x", kept->Height,
                 " is too small to use; it opens at its default");
      kept = nullptr;
      // The place goes with the size, so the default window opens centred on the first display.
      display.reset();
      area = displays.empty() ? nullptr : &displays[0];
    }
  }
  float w = static_cast<float>(kept ? kept->Width : options.Width);
  float h = static_cast<float>(kept ? kept->Height : options.Height);
  // Only the default size is scaled; a remembered one is already in window points. This comes
  // before the fit: 540x960 at scale 2 is 1080x1920, and a usable 2560x1500 then shrinks it by
  // 0.71875 to 776x1380.
  if (!kept && options.ScaleToDisplay && area) {
    w *= area->Scale;
    h *= area->Scale;
  }
  if (options.FitToDisplay && area && area->UsableWidth > 0 && area->UsableHeight > 0) {
    const float fit = FitScale(w, h, static_cast<float>(area->UsableWidth),
                               static_cast<float>(area->UsableHeight), kept != nullptr);
    w *= fit;
    h *= fit;
  }
  WindowPlacement p;
  p.Width = std::max(static_cast<int>(std::lround(w)), 1);
  p.Height = std::max(static_cast<int>(std::lround(h)), 1);
  p.Display = display.value_or(0);
  // The place is used only when a connected display holds it; otherwise At stays unset and the
  // window is centred.
  if (kept && display) p.At = kept->Position;
  p.Fullscreen = kept && kept->Fullscreen;
  p.Remembered = kept != nullptr;
  return p;
}

Result<std::unique_ptr<SdlWindow>> SdlWindow::Create(const WindowOptions& options) {
  if (options.Width <= 0 || options.Height <= 0) return Fail("window size must be positive");
  // Touches stay touches: SDL must not also report them as mouse events, nor the mouse as touches.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // SIGINT and SIGTERM are the program's own (its watchdog ends the game even when the
  // display blocks this thread); SDL installs no handler of its own.
  SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
  // The close button arrives as the window's close event alone, so a screen can ask
  // before quitting; SDL_QUIT then means a close from outside.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // SDL 2 names the X11 class and the Wayland app id from these; a value the user set wins.
  if (!options.AppId.empty()) {
    setenv("SDL_VIDEO_X11_WMCLASS", options.AppId.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.AppId.c_str(), 0);
  }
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
  // A headless window keeps exactly the size asked for; no display is consulted.
  WindowPlacement place{options.Width, options.Height, 0, std::nullopt, false, false};
  if (!options.Headless) place = PlaceWindow(options, ConnectedDisplays());
  // This value carries the display's index and means "centred" for either axis, so x and y share
  // it.
  const int centred = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(place.Display));
  const int x = place.At ? static_cast<int>(place.At->X) : centred;
  const int y = place.At ? static_cast<int>(place.At->Y) : centred;
  // Auto gets a second try with the other API, while an explicit choice gets one. Each try makes a
  // new window, because the attributes are taken up when a window is created.
  for (int attempt = 0; attempt < attempts && !self->context; ++attempt, gles = !gles) {
    RequestContext(gles);
    self->window.reset(
        SDL_CreateWindow(options.Title.c_str(), x, y, place.Width, place.Height, flags));
    if (!self->window) continue;
    self->context.reset(SDL_GL_CreateContext(self->window.get()));
    if (self->context) {
      // Stored here because the loop's step flips the local gles even after a success.
      self->gles = gles;
    } else {
      self->window.reset();
    }
  }
  if (!self->context) {
    // Copied before SDL shuts down, since the text lives in SDL's storage.
    std::string error = SDL_GetError();
    SDL_Quit();
    return Fail("no GL context: " + error);
  }
  // Headless frames are not paced by a display.
  SDL_GL_SetSwapInterval(options.Headless ? 0 : 1);
  // The context just created is current, which KeepBackBuffer relies on.
  self->keepsFrame = !options.Headless && KeepBackBuffer();
  if (!options.Headless) {
    SetIcon(self->window.get(), options.IconPath);
    // Capped by the opening size, so a window that had to be smaller than MinimumSide to fit its
    // display is not forced larger.
    SDL_SetWindowMinimumSize(self->window.get(), std::min(MinimumSide, place.Width),
                             std::min(MinimumSide, place.Height));
  }
  // Gives State a size and place before the first move or resize event.
  self->NoteWindowedGeometry();
  self->fullscreenAtStart = place.Fullscreen && !options.Headless;
  return self;
}

// The order matters: the context needs its window, and both need SDL. Left to the members' own
// destructors, they would go only after SDL_Quit.
SdlWindow::~SdlWindow() {
#if defined(__SANITIZE_ADDRESS__)
  KeepLibrariesLoaded();  // before the window goes: that unloads the GL driver
#endif
  context.reset();
  window.reset();
  SDL_Quit();
}

// The size is in drawable pixels, not window points; HandleEvent uses the ratio of the two.
Vec2 SdlWindow::ScreenSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window.get(), &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlWindow::SetFullscreen(bool on) {
  // Any call replaces the pending request from the start. PumpEvents also comes through here, so
  // that request is tried once and not repeated if it fails.
  fullscreenAtStart = false;
  if (headless || on == fullscreen) return;
  // Must come before the switch, because full-screen geometry is not noted.
  if (on) NoteWindowedGeometry();
  // The desktop's own mode: no mode switch, the drawable simply grows.
  if (SDL_SetWindowFullscreen(window.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
    fullscreen = on;
  } else {
    LogWarning("window: full screen stays ", fullscreen ? "on: " : "off: ", SDL_GetError());
  }
}

// Full-screen, minimised and maximised windows are passed over, so windowed keeps the last
// ordinary size and place to return to.
void SdlWindow::NoteWindowedGeometry() {
  if (fullscreen || (SDL_GetWindowFlags(window.get()) &
                     (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))) {
    return;
  }
  int w = 0, h = 0, x = 0, y = 0;
  SDL_GetWindowSize(window.get(), &w, &h);
  SDL_GetWindowPosition(window.get(), &x, &y);
  // X11 reports where the client area is but places a new window's frame there, so a
  // window kept as reported would come back lower by its title bar on each start.
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window.get(), &top, &left, &bottom, &right) == 0) {
    // A client area at (100, 137) under a 37-point title bar is kept as (100, 100). When the
    // borders are unknown, the place stays as reported.
    x -= left;
    y -= top;
  }
  if (w > 0 && h > 0) {
    windowed.Width = w;
    windowed.Height = h;
  }
  windowed.Position = Vec2{static_cast<float>(x), static_cast<float>(y)};
}

Result<void> SdlWindow::Resize(int width, int height) {
  if (width <= 0 || height <= 0) return Fail("window size must be positive");
  if (fullscreen) SetFullscreen(false);
  SDL_SetWindowSize(window.get(), width, height);
  int w = 0, h = 0;
  SDL_GetWindowSize(window.get(), &w, &h);
  // The window manager may refuse or adjust the size, so the result is read back and a difference
  // is reported as a failure.
  if (w != width || h != height) {
    return Fail("the window stayed " + std::to_string(w) + "x" + std::to_string(h));
  }
  NoteWindowedGeometry();
  return {};
}

WindowState SdlWindow::State() const {
  WindowState state = windowed;
  // A full-screen request still pending counts, so a run that ends before the switch does not lose
  // it.
  state.Fullscreen = fullscreen || fullscreenAtStart;
  return state;
}

void SdlWindow::RequestQuit() {
  quitRequested = true;
}

// The list entry and the returned handle share the alive flag, and RunQuitListeners skips an entry
// whose flag is false. A listener added after that run is not called.
ScheduleHandle SdlWindow::OnQuit(std::function<void()> listener) {
  auto alive = std::make_shared<bool>(true);
  quitListeners.push_back({alive, std::move(listener)});
  return ScheduleHandle(alive);
}

void SdlWindow::RunQuitListeners() {
  if (quitListenersRan) return;
  // Set before the calls, so a listener that leads back here does not start a second round.
  quitListenersRan = true;
  // Runs over a copy, because a listener may call OnQuit and grow the list during the loop. The
  // flag is read just before each call, so one listener can still cancel a later one.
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
  // The first call only counts to 1 and the second makes the switch, which leaves room for a frame
  // between them.
  if (fullscreenAtStart && ++framesPumped > 1) SetFullscreen(true);
  // Comes before the polling, so the events read below belong to the new frame.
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
  // A negative time becomes 0 and returns at once. The cap of one hour keeps a huge value within
  // int.
  const int ms = static_cast<int>(std::clamp(seconds * 1000.0, 0.0, 3'600'000.0));
  // A null event leaves it queued.
  SDL_WaitEventTimeout(nullptr, ms);
}

// The event has no content: HandleEvent ignores it, and its arrival alone ends WaitForEvent. SDL
// allows pushing events from any thread.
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
  // A window 540 points wide with a 1080-pixel drawable gives 2, so a click at x = 100 lands on
  // pixel 200.
  float sx = size.X / static_cast<float>(ww), sy = size.Y / static_cast<float>(wh);
  auto mouse = [&](int x, int y) {
    return Vec2{static_cast<float>(x) * sx, static_cast<float>(y) * sy};
  };
  switch (event.type) {
    case SDL_QUIT:
      RequestQuit();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          input.CancelAll();
          break;
        case SDL_WINDOWEVENT_LEAVE:
          input.SetPointer(std::nullopt);
          break;
        case SDL_WINDOWEVENT_CLOSE:
          // A handler that returns true has dealt with the close; without a handler, or when it
          // returns false, the window asks to quit.
          if (!(closeHandler && closeHandler())) RequestQuit();
          break;
        case SDL_WINDOWEVENT_MOVED:
          NoteWindowedGeometry();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          NoteWindowedGeometry();
          redrawRequested = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
          redrawRequested = true;
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Skips mouse events that SDL made from touches; the finger events below already carry them.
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
      input.SetPointer(p);
      if (event.motion.state & SDL_BUTTON_LMASK) input.PointerMove(MouseFinger, p);
      if (panButton != 0) {
        // Each step is measured from the last position, so the steps add up to the whole drag: x
        // from 100 to 110, 125 and a release at 130 gives 10, 15 and 5.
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
      // The wheel's place is read from the current mouse state, in window points like the other
      // positions.
      SDL_GetMouseState(&mx, &my);
      float amount = event.wheel.preciseY;
      // Undoes the desktop's reversed scrolling, so the sign means the same wheel direction on
      // every setup.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) amount = -amount;
      input.AddWheel({mouse(mx, my), amount});
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touch coordinates are 0..1 of the window.
      Vec2 p{event.tfinger.x * size.X, event.tfinger.y * size.Y};
      // SDL's finger ids are 64-bit, so they are reduced to fit an int. Adding 1 moves id 0 off
      // the mouse's finger 0; 250007 becomes 50008.
      int id = static_cast<int>(event.tfinger.fingerId % 100000) + 1;
      if (event.type == SDL_FINGERDOWN) input.PointerDown(id, p);
      if (event.type == SDL_FINGERMOTION) input.PointerMove(id, p);
      if (event.type == SDL_FINGERUP) input.PointerUp(id, p);
      break;
    }
    case SDL_KEYDOWN: {
      KeyPress key;
      key.Name = SDL_GetKeyName(event.key.keysym.sym);
      const auto mod = event.key.keysym.mod;
      key.Shift = (mod & KMOD_SHIFT) != 0;
      key.Alt = (mod & KMOD_ALT) != 0;
      key.Ctrl = (mod & KMOD_CTRL) != 0;
      key.Repeat = event.key.repeat != 0;
      input.AddKey(std::move(key));
      break;
    }
    case SDL_TEXTINPUT:
      input.AddText(event.text.text);
      break;
    case SDL_DROPFILE:
      // SDL hands over the allocated path, so it is freed here once the input state has been given
      // it.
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
