# Run by the build each time (cmake -P): writes OUT, the header that names the version
# and the commit the program is built from, and touches it only when either changed.
# -DCOMMIT=... names the commit where the sources are no git checkout (a tarball).
if(NOT COMMIT)
  execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
    OUTPUT_VARIABLE COMMIT RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(failed)
    set(COMMIT "unknown")
  else()
    # Changes not yet committed are part of what was built.
    execute_process(COMMAND git -C "${SOURCE_DIR}" diff --quiet HEAD --
      RESULT_VARIABLE modified OUTPUT_QUIET ERROR_QUIET)
    if(modified)
      string(APPEND COMMIT "-modified")
    endif()
  endif()
endif()
set(text "#pragma once\n// Written by the build; not a source file.\n#define TINFOLD_VERSION \"${VERSION}\"\n#define TINFOLD_COMMIT \"${COMMIT}\"\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
