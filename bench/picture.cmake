# Picture record decoding against bare LZ4, the bucket fill and the paint-state summary.
tinfold_add_bench(picture_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/picture_bench.cpp
  LIBS tinfold_picture PkgConfig::LZ4)
