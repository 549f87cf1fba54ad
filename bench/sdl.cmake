# Start-up cost of the screen: SDL_Init, the window and its GL context, the shaders.
if(TARGET tinfold_platform_sdl)
  tinfold_add_bench(tinfold_sdl_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/sdl_startup.cpp
    LIBS tinfold_platform_sdl)
endif()

# Not a benchmark: the window's floor (a bare clear, one full-screen textured quad)
# that scripts/frame-runs sets the game's frames beside.
if(TARGET tinfold_platform_sdl)
  # The game's frame statistics time it.
  tinfold_add_bench(frame_limit
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/frame_limit.cpp
    LIBS tinfold_platform_sdl tinfold_app)
endif()
