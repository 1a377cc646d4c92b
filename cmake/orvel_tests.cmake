# orvel_add_gtest(<target> SOURCES ... [LIBS ...] [PROPERTIES ...])
#
# One GoogleTest executable. Natively it runs as is; in the Windows build
# ctest runs it through the Wine emulator of the toolchain. Tests are
# discovered when ctest runs (not at build time), so an executable that Wine
# cannot start shows up as a failing test instead of a silent build step.
function(orvel_add_gtest target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE GTest::gmock GTest::gtest_main ${ARG_LIBS})
  # The properties reach each discovered test as one flat list of keys and
  # values, so a value cannot be a list: "a;b" would become two items and
  # shift every key after it.
  list(LENGTH ARG_PROPERTIES property_items)
  math(EXPR odd "${property_items} % 2")
  if(odd)
    message(FATAL_ERROR "orvel_add_gtest(${target}): PROPERTIES takes key/value pairs with single values")
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 90
    PROPERTIES TIMEOUT 180 ${ARG_PROPERTIES})
endfunction()

# Tests that drive the real program or change the shared Orvel registry tree
# take this lock, so that ctest -j never runs two of them at once.
set(ORVEL_PROGRAM_LOCK RESOURCE_LOCK orvel_program)

# orvel_register_com_server(<dll target>)
#
# Registers a self-registering COM server in the build's Wine prefix. Every
# such registration sets up one ctest fixture, ${ORVEL_COM_SERVERS}, so that
# the tests that need the program's COM servers (FIXTURES_REQUIRED
# ${ORVEL_COM_SERVERS}) also work under -R and -j.
set(ORVEL_COM_SERVERS orvel_com_servers_registered)
function(orvel_register_com_server target)
  if(NOT ORVEL_WINDOWS)
    return()
  endif()
  add_test(NAME register_${target}
           COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} regsvr32 /s $<TARGET_FILE:${target}>)
  set_tests_properties(register_${target} PROPERTIES FIXTURES_SETUP ${ORVEL_COM_SERVERS})
endfunction()
