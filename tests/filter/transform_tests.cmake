# Tests of the pixel transforms and turned formats (filter/transform*.cpp,
# filter/turned_format.cpp).
orvel_add_gtest(orvel_transform_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/transform_levels_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/transform_walk_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/transform_rgb_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/turned_format_test.cpp
  LIBS orvel_transform)

# The walk tests again over the transforms built with fewer vector walks,
# as processors without SSE2 (the 32-bit Windows build runs the portable
# walks there) or without SSSE3 take them, so that the sanitizers see
# those walks too.
function(orvel_transform_variant_tests variant definition)
  add_library(orvel_transform_${variant} STATIC
    ${PROJECT_SOURCE_DIR}/filter/transform.cpp
    ${PROJECT_SOURCE_DIR}/filter/transform_walk.cpp)
  target_include_directories(orvel_transform_${variant} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_definitions(orvel_transform_${variant} PRIVATE ${definition})
  orvel_add_gtest(orvel_transform_${variant}_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/transform_walk_test.cpp
    LIBS orvel_transform_${variant})
endfunction()

if(NOT ORVEL_WINDOWS)
  orvel_transform_variant_tests(scalar ORVEL_TRANSFORM_PORTABLE_ONLY)
  orvel_transform_variant_tests(sse2 ORVEL_TRANSFORM_NO_SSSE3)
endif()
