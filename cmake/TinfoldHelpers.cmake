# Adds every listed sub-folder that has a CMakeLists.txt, so a library can be
# added to the tree without touching its parent.
function(tinfold_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# tinfold_add_test(NAME LABEL unit|scene|render|integration SOURCES ... LIBS ...)
# One GoogleTest executable; each test case is registered with ctest under LABEL, and the
# executable is built by the target tinfold_tests_LABEL, so a run of one label (the
# sanitizer builds) builds no more than it runs.
function(tinfold_add_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  gtest_discover_tests(${name} PROPERTIES LABELS ${T_LABEL} DISCOVERY_TIMEOUT 60)
  if(NOT TARGET tinfold_tests_${T_LABEL})
    add_custom_target(tinfold_tests_${T_LABEL})
  endif()
  add_dependencies(tinfold_tests_${T_LABEL} ${name})
endfunction()

# tinfold_add_bench(NAME SOURCES ... LIBS ...)
function(tinfold_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
endfunction()
