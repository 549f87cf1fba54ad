# The start-up pipeline on the shipped catalogue and on generated ones of 150 and 1,500
# pictures, beside its parts measured alone; real files in a temporary data folder.
tinfold_add_bench(content_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/content_bench.cpp
  LIBS tinfold_loading tinfold_codec tinfold_imageutil tinfold_picture tinfold_platform_desktop)
target_compile_definitions(content_bench PRIVATE TINFOLD_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
target_include_directories(content_bench PRIVATE ${PROJECT_SOURCE_DIR}/src)
