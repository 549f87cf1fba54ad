# PNG encoding of thumbnail-sized images: our writer against libpng at its defaults.
pkg_check_modules(TINFOLD_BENCH_PNG REQUIRED IMPORTED_TARGET libpng)
tinfold_add_bench(codec_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/codec_bench.cpp
  LIBS tinfold_codec tinfold_imageutil PkgConfig::TINFOLD_BENCH_PNG)
target_compile_definitions(codec_bench PRIVATE TINFOLD_BENCH_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
