# Tests of the pixel transforms (filter/transform*.cpp).
orvel_add_gtest(orvel_transform_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/transform_levels_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/transform_walk_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/transform_rgb_test.cpp
  LIBS orvel_transform)

# The same tests over the portable walks alone (no SSE2 paths), which the
# 32-bit Windows build runs on processors without SSE2, so that the
# sanitizers see them too.
if(NOT ORVEL_WINDOWS)
  add_library(orvel_transform_scalar STATIC
    ${PROJECT_SOURCE_DIR}/filter/transform.cpp
    ${PROJECT_SOURCE_DIR}/filter/transform_walk.cpp)
  target_include_directories(orvel_transform_scalar PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_definitions(orvel_transform_scalar PRIVATE ORVEL_TRANSFORM_PORTABLE_ONLY)
  orvel_add_gtest(orvel_transform_scalar_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/transform_walk_test.cpp
    LIBS orvel_transform_scalar)

  # And over the SSE2 walks without the SSSE3 ones, which processors
  # without SSSE3 take.
  add_library(orvel_transform_sse2 STATIC
    ${PROJECT_SOURCE_DIR}/filter/transform.cpp
    ${PROJECT_SOURCE_DIR}/filter/transform_walk.cpp)
  target_include_directories(orvel_transform_sse2 PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_definitions(orvel_transform_sse2 PRIVATE ORVEL_TRANSFORM_NO_SSSE3)
  orvel_add_gtest(orvel_transform_sse2_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/transform_walk_test.cpp
    LIBS orvel_transform_sse2)
endif()
