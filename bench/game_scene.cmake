# Not a benchmark: writes the 440 × 440 catalogue that the game scene's measured
# runs start from (scripts/game-runs).
tinfold_add_bench(game_data
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_data.cpp
  LIBS tinfold_records tinfold_picture)

# The frame that carries a tap on a 440 × 440 picture, the whole scene on a recording
# screen; it borrows the scene tests' fixture.
find_package(GTest REQUIRED)
tinfold_add_bench(game_scene_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_scene_bench.cpp
  LIBS tinfold_game_view tinfold_game_popups tinfold_codec GTest::gtest)
target_include_directories(game_scene_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
