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

# stylist_forbid_links(TARGET t FORBIDDEN a b ...)
# Fails the configure step when `t` reaches any of the forbidden libraries
# through its link interface, directly or through other project libraries.
function(stylist_forbid_links)
  cmake_parse_arguments(F "" "TARGET" "FORBIDDEN" ${ARGN})
  if(NOT TARGET ${F_TARGET})
    return()
  endif()
  set(queue ${F_TARGET})
  set(seen "")
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      set(current ${aliased})
    endif()
    get_target_property(links ${current} LINK_LIBRARIES)
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    foreach(lib ${links} ${interface})
      if(lib IN_LIST F_FORBIDDEN)
        message(FATAL_ERROR "${F_TARGET} links ${lib} (through ${current}); the layers forbid it")
      endif()
      list(APPEND queue ${lib})
    endforeach()
  endwhile()
endfunction()
