# Start-up cost of the screen: SDL_Init, the window and its GL context, the shaders.
if(TARGET tinfold_platform_sdl)
  tinfold_add_bench(tinfold_sdl_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/sdl_startup.cpp
    LIBS tinfold_platform_sdl)
endif()
