# The photo import: a 12-megapixel phone JPEG to its sixteen variants, stage by stage and
# whole, against ImageMagick's convert on the same photo; and a slider's new preview
# texture. TurboJPEG makes the benchmark photo.
pkg_check_modules(TINFOLD_IMPORT_BENCH_JPEG REQUIRED IMPORTED_TARGET libturbojpeg libpng)
if(TARGET tinfold_platform_sdl)
  tinfold_add_bench(import_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/import_bench.cpp
    LIBS tinfold_import tinfold_codec tinfold_platform_api tinfold_platform_sdl
         PkgConfig::TINFOLD_IMPORT_BENCH_JPEG)
  target_compile_definitions(import_bench PRIVATE
    TINFOLD_BENCH_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
endif()
