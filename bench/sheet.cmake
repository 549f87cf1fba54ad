# The printable sheet of a 440 × 440 picture: the numbered poster and its key, and the
# finished picture on one page.
tinfold_add_bench(sheet_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/sheet_bench.cpp
  LIBS tinfold_sheet)
