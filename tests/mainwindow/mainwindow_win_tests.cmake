# The main frame of the real program under Wine, with the demo camera and
# the video filter registered. Some of its tests drag bars and press keys
# with the system's input, which goes to whatever window is in front: nothing
# else runs meanwhile.
orvel_add_gtest(mainwindow_frame_win_tests
  SOURCES main_frame_win_test.cpp
  LIBS orvel_program_driver orvel_stand_in_registry comctl32 version
  PROPERTIES ${ORVEL_PROGRAM_LOCK}
             RUN_SERIAL TRUE
             FIXTURES_REQUIRED ${ORVEL_COM_SERVERS})
add_dependencies(mainwindow_frame_win_tests OrvelStudio)
orvel_add_gtest(mainwindow_window_presets_win_tests
  SOURCES window_presets_win_test.cpp
  LIBS orvel_program_driver
  PROPERTIES ${ORVEL_PROGRAM_LOCK}
             FIXTURES_REQUIRED ${ORVEL_COM_SERVERS})
add_dependencies(mainwindow_window_presets_win_tests OrvelStudio)

# The accessible names of the real program's controls, read from this
# process as a screen reader reads them.
orvel_add_gtest(mainwindow_accessible_win_tests
  SOURCES accessible_names_win_test.cpp
  LIBS orvel_program_driver oleacc ole32 oleaut32 uuid comctl32
  PROPERTIES ${ORVEL_PROGRAM_LOCK}
             FIXTURES_REQUIRED ${ORVEL_COM_SERVERS})
add_dependencies(mainwindow_accessible_win_tests OrvelStudio)

# The toolbars under a high-contrast colour scheme (the user's colours in the
# prefix's registry, put back afterwards).
orvel_add_gtest(mainwindow_high_contrast_win_tests
  SOURCES high_contrast_win_test.cpp
  LIBS orvel_program_driver comctl32
  PROPERTIES ${ORVEL_PROGRAM_LOCK}
             FIXTURES_REQUIRED ${ORVEL_COM_SERVERS})
add_dependencies(mainwindow_high_contrast_win_tests OrvelStudio)
