# Tests of cctvbridge.dll under Wine, against vantor-stand-in.exe. The
# library is loaded at run time, as the program will bind it, so the tests
# do not link it. Every test looks for the magnifiers' control windows on
# the whole desktop: they take the program's lock, so that no other test
# (nor the program, once it loads the bridge) runs beside them.
orvel_add_gtest(orvel_cctvbridge_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/cctvbridge_win_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vantor_stand_in_process_win.cpp
  LIBS orvel_vantor_stand_in_registry orvel_program_driver user32 advapi32
  PROPERTIES ${ORVEL_PROGRAM_LOCK})
add_dependencies(orvel_cctvbridge_tests cctvbridge vantor-stand-in)
