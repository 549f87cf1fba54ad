# The time-lapse: the painting history's encoding at a save and the shared GIF of a
# 440 × 440 picture.
tinfold_add_bench(timelapse_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/timelapse_bench.cpp
  LIBS tinfold_finished)
