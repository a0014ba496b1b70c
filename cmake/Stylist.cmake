# Shared helpers for the project's CMake files.
find_package(GTest REQUIRED)

set(STYLIST_SOURCE_ROOT ${CMAKE_SOURCE_DIR})

# stylist_add_test(NAME name LABEL unit|integration|e2e SOURCES ... LIBS ...)
# One GoogleTest program, registered with ctest under its label. Tests find
# the source tree (tables, assets) through STYLIST_SOURCE_ROOT and the built
# programs through the STYLIST_BIN_DIR environment variable.
function(stylist_add_test)
  cmake_parse_arguments(T "" "NAME;LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE STYLIST_SOURCE_ROOT="${STYLIST_SOURCE_ROOT}")
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "STYLIST_BIN_DIR=${CMAKE_BINARY_DIR}/bin;STYLIST_SOURCE_ROOT=${STYLIST_SOURCE_ROOT}")
endfunction()

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
