# The picture grid: visible-range recomputation and pool rebinding, small and large libraries.
tinfold_add_bench(lobby_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/lobby_bench.cpp
  LIBS tinfold_lobby)

# Not a benchmark: writes the generated catalogue and the imported-picture data folder
# that the lobby's scripted runs start from (scripts/lobby-runs).
tinfold_add_bench(lobby_data
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/lobby_data.cpp
  LIBS tinfold_remote tinfold_records tinfold_util tinfold_codec tinfold_picture)
