# The main frame of the real program under Wine, with the demo camera and
# the video filter registered.
orvel_add_gtest(mainwindow_frame_win_tests
  SOURCES main_frame_win_test.cpp
  LIBS orvel_program_driver orvel_stand_in_registry comctl32 version
  PROPERTIES ${ORVEL_PROGRAM_LOCK}
             FIXTURES_REQUIRED ${ORVEL_COM_SERVERS})
add_dependencies(mainwindow_frame_win_tests OrvelStudio)
orvel_add_gtest(mainwindow_window_presets_win_tests
  SOURCES window_presets_win_test.cpp
  LIBS orvel_program_driver
  PROPERTIES ${ORVEL_PROGRAM_LOCK}
             FIXTURES_REQUIRED ${ORVEL_COM_SERVERS})
add_dependencies(mainwindow_window_presets_win_tests OrvelStudio)
