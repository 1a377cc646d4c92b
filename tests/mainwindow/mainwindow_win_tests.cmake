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
  LIBS orvel_program_driver orvel_stand_in_registry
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

# The About box against the ZoomText stand-in.
orvel_add_gtest(mainwindow_about_zoomtext_win_tests
  SOURCES about_zoomtext_win_test.cpp ${PROJECT_SOURCE_DIR}/tests/magnifier/zoomtext_stand_in_process_win.cpp
  LIBS orvel_program_driver orvel_zoomtext_stand_in_registry
  PROPERTIES ${ORVEL_PROGRAM_LOCK})
add_dependencies(mainwindow_about_zoomtext_win_tests OrvelStudio zoomtext-stand-in)

# The "Diag" pane of the real program's status bar with the demo camera.
orvel_add_gtest(mainwindow_diag_status_win_tests
  SOURCES diag_status_win_test.cpp
  LIBS orvel_program_driver orvel_stand_in_registry comctl32
  PROPERTIES ${ORVEL_PROGRAM_LOCK}
             FIXTURES_REQUIRED ${ORVEL_COM_SERVERS})
add_dependencies(mainwindow_diag_status_win_tests OrvelStudio)

# Split screen in the real program with a Vantor magnifier stand-in. The
# stand-in's control window is looked for on the whole desktop, and the
# picture is drawn on the screen itself: nothing else runs meanwhile.
orvel_add_gtest(mainwindow_split_screen_win_tests
  SOURCES split_screen_program_win_test.cpp xp_program_copy_win.cpp
          ${PROJECT_SOURCE_DIR}/tests/bridge/vantor_stand_in_process_win.cpp
  LIBS orvel_program_driver orvel_stand_in_registry orvel_vantor_stand_in_registry user32 advapi32
  PROPERTIES ${ORVEL_PROGRAM_LOCK}
             RUN_SERIAL TRUE
             FIXTURES_REQUIRED ${ORVEL_COM_SERVERS})
add_dependencies(mainwindow_split_screen_win_tests OrvelStudio vantor-stand-in cctvbridge)

# Split screen with the ZoomText and the Vantor stand-ins running together.
orvel_add_gtest(mainwindow_split_screen_zoomtext_win_tests
  SOURCES split_screen_zoomtext_program_win_test.cpp xp_program_copy_win.cpp
          ${PROJECT_SOURCE_DIR}/tests/bridge/vantor_stand_in_process_win.cpp
          ${PROJECT_SOURCE_DIR}/tests/magnifier/zoomtext_stand_in_process_win.cpp
  LIBS orvel_program_driver orvel_stand_in_registry orvel_vantor_stand_in_registry
       orvel_zoomtext_stand_in_registry user32 advapi32
  PROPERTIES ${ORVEL_PROGRAM_LOCK}
             RUN_SERIAL TRUE
             FIXTURES_REQUIRED ${ORVEL_COM_SERVERS})
add_dependencies(mainwindow_split_screen_zoomtext_win_tests OrvelStudio vantor-stand-in cctvbridge
                 zoomtext-stand-in)

# The toolbars under a high-contrast colour scheme (the user's colours in the
# prefix's registry, put back afterwards).
orvel_add_gtest(mainwindow_high_contrast_win_tests
  SOURCES high_contrast_win_test.cpp
  LIBS orvel_program_driver comctl32
  PROPERTIES ${ORVEL_PROGRAM_LOCK}
             FIXTURES_REQUIRED ${ORVEL_COM_SERVERS})
add_dependencies(mainwindow_high_contrast_win_tests OrvelStudio)
