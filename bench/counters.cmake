# The shared counters simulated at scale against the loopback fakes: not a benchmark of
# timings but one run that prints its totals and per-device figures.
if(TARGET tinfold_fake_services)
  add_executable(counters_sim ${CMAKE_CURRENT_SOURCE_DIR}/counters_sim.cpp)
  target_link_libraries(counters_sim PRIVATE tinfold_remote tinfold_platform_desktop
                        tinfold_fake_services)
endif()
