# Colour quantizer and image operations. libpng only reads the benchmark photo.
pkg_check_modules(TINFOLD_IMAGEUTIL_BENCH_PNG REQUIRED IMPORTED_TARGET libpng)
tinfold_add_bench(imageutil_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/imageutil_bench.cpp
  LIBS tinfold_imageutil PkgConfig::TINFOLD_IMAGEUTIL_BENCH_PNG)
target_compile_definitions(imageutil_bench PRIVATE
  TINFOLD_BENCH_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
  TINFOLD_TOOL_PATH="$<TARGET_FILE:tinfold-tool>")
add_dependencies(imageutil_bench tinfold-tool)
