# Benchmarks of the pixel transforms, with libyuv as the comparison
# pipeline (benchmark only; the filter itself depends on nothing).
find_library(ORVEL_LIBYUV_LIBRARY NAMES yuv)
find_path(ORVEL_LIBYUV_INCLUDE_DIR NAMES libyuv.h)
if(NOT ORVEL_LIBYUV_LIBRARY OR NOT ORVEL_LIBYUV_INCLUDE_DIR)
  message(STATUS "libyuv not found: transform benchmark not built")
  return()
endif()
add_executable(orvel_transform_bench ${CMAKE_CURRENT_LIST_DIR}/transform_bench.cpp)
target_include_directories(orvel_transform_bench PRIVATE ${ORVEL_LIBYUV_INCLUDE_DIR})
target_link_libraries(orvel_transform_bench PRIVATE orvel_transform benchmark::benchmark
                      ${ORVEL_LIBYUV_LIBRARY})
