# Not a benchmark: writes the 440 × 440 catalogue that the game scene's measured
# runs start from (scripts/game-runs).
tinfold_add_bench(game_data
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_data.cpp
  LIBS tinfold_content tinfold_picture)
