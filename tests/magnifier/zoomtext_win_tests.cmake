# The ZoomText client under Wine, against zoomtext-stand-in.exe and its
# command library. ZoomText is found by names every process sees (its
# mutexes, its main window, HKEY_LOCAL_MACHINE): the tests take the
# program's lock, so that no program under test meets the stand-in.
orvel_add_gtest(orvel_zoomtext_client_win_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/zoomtext_client_win_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/zoomtext_stand_in_process_win.cpp
  LIBS orvel_magnifier_win orvel_zoomtext_stand_in_registry orvel_program_driver user32 advapi32
  PROPERTIES ${ORVEL_PROGRAM_LOCK})
add_dependencies(orvel_zoomtext_client_win_tests zoomtext-stand-in)
