# The game scene's hot paths: a whole tap on a large picture and the label texts of one region.
tinfold_add_bench(game_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_bench.cpp
  LIBS tinfold_game)
