# The program against the stand-in devices (changes their configuration and
# the program's registry, so it takes the program lock).
orvel_add_gtest(camera_program_win_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/camera_program_win_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/camera_commands_program_win_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/device_info_program_win_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/image_presets_program_win_test.cpp
  LIBS orvel_program_driver orvel_stand_in_registry orvel_camera_transport
  PROPERTIES ${ORVEL_PROGRAM_LOCK}
             FIXTURES_REQUIRED ${ORVEL_COM_SERVERS})
add_dependencies(camera_program_win_tests OrvelStudio)
