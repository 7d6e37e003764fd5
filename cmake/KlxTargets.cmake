# klx_library(<name> [GLOBS <patterns>...] [EXCLUDE <regex>] [DEPS <targets>...]
#             [PRIVATE_DEPS <targets>...] [TEST_DEPS <targets>...])
# A static library from the .cpp files matched by GLOBS (default: every .cpp below the
# current source directory) and not by EXCLUDE (a regular expression on the path below
# the current source directory), except tests (*_test.cpp), fuzz targets (*_fuzz.cpp),
# program entry points (main.cpp, *_main.cpp) and test support (the files of testing/
# folders); plus one GoogleTest executable per source folder from the matched *_test.cpp
# files. The test support becomes the test-only library <name>_testing, compiled once and
# linked into this library's tests (and, through TEST_DEPS, into the tests of the layers
# above). With KLX_FUZZ, one libFuzzer executable per *_fuzz.cpp file, named after it, run
# as the test fuzz.<file> over its corpus tests/fuzz/<file>/ (see tests/fuzz/run-fuzzer.sh).
# Benchmarks live in bench/.
#
# The layering is part of the build: a library sees the headers of its own top-level
# folder and of the libraries in DEPS (and theirs), nothing else. Headers are included by
# their path from the top ("editor/text_editor.h"), so each top-level folder gets a view
# of its own, ${PROJECT_BINARY_DIR}/layers/<folder>, that holds only a link to it; the
# view is the library's include directory, passed on to whoever links the library.
function(klx_library name)
  cmake_parse_arguments(ARG "" "EXCLUDE" "GLOBS;DEPS;PRIVATE_DEPS;TEST_DEPS" ${ARGN})
  if(NOT ARG_GLOBS)
    set(ARG_GLOBS "**.cpp")
  endif()
  set(all_sources "")
  foreach(pattern IN LISTS ARG_GLOBS)
    if(pattern MATCHES "\\*\\*")
      string(REPLACE "**" "*" pattern "${pattern}")
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
    else()
      file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
    endif()
    list(APPEND all_sources ${found})
  endforeach()
  list(REMOVE_DUPLICATES all_sources)
  set(lib_sources "")
  set(test_sources "")
  set(fuzz_sources "")
  set(testing_sources "")
  foreach(src IN LISTS all_sources)
    file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${src})
    if(src MATCHES "/(main|[^/]+_main)\\.cpp$")
      continue()
    elseif(ARG_EXCLUDE AND rel MATCHES "${ARG_EXCLUDE}")
      continue()
    elseif(src MATCHES "_fuzz\\.cpp$")
      list(APPEND fuzz_sources ${src})
    elseif(src MATCHES "_test\\.cpp$")
      list(APPEND test_sources ${src})
    elseif(rel MATCHES "(^|/)testing/")
      list(APPEND testing_sources ${src})
    else()
      list(APPEND lib_sources ${src})
    endif()
  endforeach()

  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" folder "${folder}")
  set(view ${PROJECT_BINARY_DIR}/layers/${folder})
  if(NOT EXISTS ${view}/${folder})
    file(MAKE_DIRECTORY ${view})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
  endif()

  if(lib_sources)
    add_library(${name} STATIC ${lib_sources})
    target_include_directories(${name} PUBLIC ${view})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${view})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()

  set(test_libraries ${name} ${ARG_PRIVATE_DEPS} ${ARG_TEST_DEPS})
  if(KLX_UNIT_TESTS AND testing_sources)
    add_library(${name}_testing STATIC ${testing_sources})
    target_link_libraries(${name}_testing PUBLIC ${test_libraries} GTest::gtest)
    target_compile_options(${name}_testing PRIVATE -O0)
    target_precompile_headers(${name}_testing REUSE_FROM klx_test_pch)
    set(test_libraries ${name}_testing)
  endif()

  if(KLX_UNIT_TESTS AND test_sources)
    # One test executable per source folder (<name>_<folder>_tests, or <name>_tests for the
    # library's own folder), so that a broken test in one folder does not stop the others;
    # <name>_tests builds them all (as one executable when the library has no subfolders).
    set(groups "")
    foreach(src IN LISTS test_sources)
      file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${src})
      get_filename_component(dir ${rel} DIRECTORY)
      string(REPLACE "/" "_" group "${dir}")
      if(group STREQUAL "")
        set(group "_self")
      endif()
      list(APPEND groups ${group})
      list(APPEND group_${group} ${src})
    endforeach()
    list(REMOVE_DUPLICATES groups)
    set(test_targets "")
    foreach(group IN LISTS groups)
      if(group STREQUAL "_self")
        set(target ${name}_tests)
      else()
        set(target ${name}_${group}_tests)
      endif()
      add_executable(${target} ${group_${group}})
      target_link_libraries(${target} PRIVATE ${test_libraries} GTest::gtest GTest::gtest_main)
      # Tests are compiled once and run once: optimising them costs more than it saves.
      target_compile_options(${target} PRIVATE -O0)
      # The shared precompiled headers need the same definitions: not for the tests of a
      # library whose private dependencies bring their own (the terminal library's).
      if(NOT ARG_PRIVATE_DEPS)
        target_precompile_headers(${target} REUSE_FROM klx_test_pch)
      endif()
      target_compile_definitions(${target} PRIVATE KLX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                 KLX_BINARY_DIR="${PROJECT_BINARY_DIR}")
      gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                           PROPERTIES LABELS unit)
      list(APPEND test_targets ${target})
      set_property(GLOBAL APPEND PROPERTY KLX_TEST_TARGETS ${target})
    endforeach()
    if(NOT TARGET ${name}_tests)
      add_custom_target(${name}_tests DEPENDS ${test_targets})
    endif()
    set(${name}_TEST_TARGETS ${test_targets} PARENT_SCOPE)
  endif()
  if(KLX_FUZZ)
    foreach(src IN LISTS fuzz_sources)
      get_filename_component(target ${src} NAME_WE)
      add_executable(${target} ${src})
      target_link_libraries(${target} PRIVATE ${name} ${ARG_PRIVATE_DEPS})
      target_link_options(${target} PRIVATE -fsanitize=fuzzer)
      set_property(GLOBAL APPEND PROPERTY KLX_FUZZ_TARGETS ${target})
      add_test(NAME fuzz.${target}
               COMMAND ${PROJECT_SOURCE_DIR}/tests/fuzz/run-fuzzer.sh $<TARGET_FILE:${target}>
                       ${PROJECT_SOURCE_DIR}/tests/fuzz/${target} ${PROJECT_BINARY_DIR}/fuzz-work/${target}
                       ${KLX_FUZZ_SECONDS})
      set_tests_properties(fuzz.${target} PROPERTIES LABELS fuzz TIMEOUT 300)
    endforeach()
  endif()
endfunction()
