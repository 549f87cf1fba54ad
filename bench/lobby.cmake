# The picture grid: visible-range recomputation and pool rebinding, small and large libraries.
tinfold_add_bench(lobby_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/lobby_bench.cpp
  LIBS tinfold_lobby)
