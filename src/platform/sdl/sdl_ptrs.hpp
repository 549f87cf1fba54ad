/*
 * Pairs SDL surfaces, windows and GL contexts with unique_ptr types that release them through the
 * matching SDL call; a context should be released before its window, and both before SDL_Quit.
 */
#pragma once

#include <SDL2/SDL.h>

#include <memory>

namespace tinfold::platform::sdl {

// SDL handles owned like any other resource.
struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;

struct GlContextDeleter {
  void operator()(void* c) const { SDL_GL_DeleteContext(c); }
};
using GlContextPtr = std::unique_ptr<void, GlContextDeleter>;

}  // namespace tinfold::platform::sdl
