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

# The same on Windows XP: Wine's application defaults make it report XP to
# this one test program.
set(zoomtext_xp_tests orvel_zoomtext_client_xp_win_tests)
add_test(NAME ${zoomtext_xp_tests}_reports_windows_xp
         COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} reg add
                 "HKCU\\Software\\Wine\\AppDefaults\\${zoomtext_xp_tests}.exe" /v Version /t REG_SZ /d winxp /f)
set_tests_properties(${zoomtext_xp_tests}_reports_windows_xp PROPERTIES FIXTURES_SETUP orvel_zoomtext_windows_xp)
orvel_add_gtest(${zoomtext_xp_tests}
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/zoomtext_client_xp_win_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/zoomtext_stand_in_process_win.cpp
  LIBS orvel_magnifier_win orvel_zoomtext_stand_in_registry orvel_program_driver user32 advapi32
  PROPERTIES ${ORVEL_PROGRAM_LOCK}
             FIXTURES_REQUIRED orvel_zoomtext_windows_xp)
add_dependencies(${zoomtext_xp_tests} zoomtext-stand-in)
