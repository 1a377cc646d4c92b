# Pixel transforms and turned formats of the video filter (portable: native
# and Windows).
add_library(orvel_transform STATIC
  ${CMAKE_CURRENT_LIST_DIR}/transform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/transform_walk.cpp
  ${CMAKE_CURRENT_LIST_DIR}/turned_format.cpp)
target_include_directories(orvel_transform PUBLIC ${PROJECT_SOURCE_DIR})
