#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/input.hpp"
#include "platform/result.hpp"
#include "platform/sdl/sdl_ptrs.hpp"
#include "platform/window.hpp"

namespace tinfold::platform::sdl {

struct WindowOptions {
  // The default size, for a first start or when the remembered window is not usable.
  int Width = 540;
  int Height = 960;
  // The window as it was left (size, place, full screen). Its size is used when it is at
  // least MinimumSide a side (or the whole usable display, when that is smaller), its
  // place while its top-left part is on a display now connected (else it is centred on
  // the first one).
  std::optional<WindowState> Remembered;
  // The default size is the design's, for a display of 96 dots per inch: it grows by the
  // display's scale on a high-density one.
  bool ScaleToDisplay = false;
  // Shrinks the window (keeping its shape) to the display's usable area: a first
  // window with room for the title bar and a panel, a remembered one only when it no
  // longer fits, so it opens at the size it was left.
  bool FitToDisplay = false;
  std::string Title = "Tinfold";
  // The window's class on X11 and its app id on Wayland: the desktop entry's id, so the
  // desktop matches the window with its menu entry, icon and notifications.
  std::string AppId = "com.qvm.tinfold";
  // A PNG shown as the window's icon where the desktop has none of its own; empty: none.
  std::string IconPath;
  // Draws off screen (SDL's offscreen video driver, which the caller selects
  // before SDL_Init); the window is never shown.
  bool Headless = false;
  // Which GL: Auto chooses as described below; the others insist (tests of both).
  enum class GlApi { Auto, Gles, Desktop } Api = GlApi::Auto;
};

// Why no window can open, or empty when one can: a desktop session says where its display
// is (DISPLAY, WAYLAND_DISPLAY); a driver chosen by SDL_VIDEODRIVER that needs neither
// (offscreen, kmsdrm) is taken at its word.
std::string NoDisplayReason(const char* display, const char* waylandDisplay,
                            const char* videoDriver);

// Window points per design point on a display of `dotsPerInch` (0: unknown) in a
// desktop whose toolkits scale by `desktopScale` (GDK_SCALE; null or not a whole number
// from 1: none): the larger of the two, the dots per inch over 96 in quarter steps.
// On Wayland window points are already the desktop's logical points: always 1 there.
float DesktopScale(float dotsPerInch, const char* desktopScale, bool logicalPoints);

// Smaller windows cannot hold the screens' buttons: the window cannot be made smaller,
// and a remembered one that is comes back at the default size.
inline constexpr int MinimumSide = 360;

// The factor (at most 1) by which FitToDisplay shrinks a window of w × h on a usable
// area of usableW × usableH.
float FitScale(float w, float h, float usableW, float usableH, bool remembered);

// A connected display: its bounds and the part not taken by panels, in window points,
// and the scale of ScaleToDisplay.
struct DisplayArea {
  int X = 0, Y = 0, Width = 0, Height = 0;
  int UsableX = 0, UsableY = 0, UsableWidth = 0, UsableHeight = 0;
  float Scale = 1;
};

// Where and how large the window opens.
struct WindowPlacement {
  int Width = 0, Height = 0;
  int Display = 0;
  std::optional<Vec2> At;  // the frame's top-left corner; none: centred on Display
  bool Fullscreen = false;
  bool Remembered = false;  // the remembered window is used
  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};
WindowPlacement PlaceWindow(const WindowOptions& options, const std::vector<DisplayArea>& displays);

// The SDL window with its GL context: GLES 3.0 through EGL when forced
// (SDL_VIDEO_X11_FORCE_EGL=1) or on the offscreen driver, else desktop GL 3.3 core
// (with GLES 3.0 as the fallback).
class SdlWindow final : public Window {
 public:
  // Initialises SDL's video and events; SDL_Quit runs when the window goes.
  static Result<std::unique_ptr<SdlWindow>> Create(const WindowOptions& options);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  Vec2 ScreenSize() const override;
  void RequestQuit() override;
  bool QuitRequested() const override { return quitRequested; }
  ScheduleHandle OnQuit(std::function<void()> listener) override;
  void SetTargetFrameRate(int framesPerSecond) override { targetFrameRate = framesPerSecond; }
  int TargetFrameRate() const override { return targetFrameRate; }
  void SetMultiTouch(bool enabled) override { input.SetMultiTouch(enabled); }
  void SetFullscreen(bool fullscreen) override;
  bool IsFullscreen() const override { return fullscreen || fullscreenAtStart; }
  // The size and place of the window when not full screen, and whether it is.
  WindowState State() const;
  // A new size in pixels (scripted runs; a player drags the edges).
  Result<void> Resize(int width, int height);
  void SetCloseHandler(std::function<bool()> handler) override {
    closeHandler = std::move(handler);
  }
  void SetFrameWorkBudget(double seconds) override { workBudget = seconds; }
  double FrameWorkBudget() const { return workBudget; }

  // Reads SDL's queued events into the input state: touches, the mouse as finger
  // 0, the wheel, right/middle drags and keys. The close button goes to the close
  // handler; SDL_QUIT (a signal, the session's end) requests the quit.
  // Returns how many events it read.
  int PumpEvents(double time);
  // Sleeps until an event is queued (WakeUp from any thread queues one) or `seconds`
  // have passed; the event stays queued for PumpEvents.
  void WaitForEvent(double seconds);
  static void WakeUp();
  // True once after the window was exposed or resized: its content must be drawn again.
  bool TakeRedrawRequest() { return std::exchange(redrawRequested, false); }
  void Swap();
  // Runs the quit listeners once (RequestQuit does, and so does the loop's end).
  void RunQuitListeners();

  InputState& Input() { return input; }
  bool IsGles() const { return gles; }
  // The back buffer still holds the last frame after a swap (EGL's preserved swap
  // behaviour, asked for where the context is EGL's): a frame may draw only what changed.
  bool KeepsFrameBetweenSwaps() const { return keepsFrame; }
  bool IsHeadless() const { return headless; }
  std::string Renderer() const;

 private:
  SdlWindow() = default;
  void HandleEvent(const SDL_Event& event);
  void NoteWindowedGeometry();

  WindowPtr window;
  GlContextPtr context;
  bool gles = false;
  bool keepsFrame = false;
  bool headless = false;
  bool quitRequested = false;
  bool quitListenersRan = false;
  bool fullscreen = false;
  // Full screen asked for at the start, made once the window has drawn a frame: a
  // window manager may ignore the request while it is still taking the new window on.
  bool fullscreenAtStart = false;
  int framesPumped = 0;
  WindowState windowed;
  bool redrawRequested = true;
  int targetFrameRate = 60;
  double workBudget = 0;
  InputState input;
  struct Listener {
    std::shared_ptr<bool> alive;
    std::function<void()> run;
  };
  std::vector<Listener> quitListeners;
  std::function<bool()> closeHandler;
  // Desktop pan: which button drags, and where it was last seen.
  int panButton = 0;
  Vec2 panLast;
};

}  // namespace tinfold::platform::sdl
