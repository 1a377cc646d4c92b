# Tests of the Windows stand-in devices (OrvelDemoDevices.dll) under Wine.

# Registration of the stand-ins in the build's prefix, for the tests of the
# program that need a camera.
orvel_register_com_server(OrvelDemoDevices)

# The devices through COM. These tests change the stand-ins' configuration
# and registration in the prefix (and put the default back), so they take
# the lock of every test that drives the program or its registry.
orvel_add_gtest(orvel_stand_in_device_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/stand_in_devices_win_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/demo_camera_win_test.cpp
  LIBS orvel_stand_in_registry orvel_dshow_base ole32 oleaut32 strmiids uuid
  PROPERTIES ${ORVEL_PROGRAM_LOCK})
add_dependencies(orvel_stand_in_device_tests OrvelDemoDevices)

# The picture, the record lines, the registry configuration and the NV12
# packing, in process.
orvel_add_gtest(orvel_stand_in_model_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/demo_picture_win_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stand_in_records_win_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/nv12_packing_test.cpp
  LIBS orvel_stand_in_devices
  PROPERTIES ${ORVEL_PROGRAM_LOCK})

# The stand-in colour converter: listed for intelligent connect, and
# between our filter and the classic Video Renderer the picture gets
# through.
orvel_add_gtest(orvel_colour_converter_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/colour_converter_win_test.cpp
  LIBS orvel_dshow_base ole32 oleaut32 strmiids uuid user32 gdi32
  PROPERTIES ${ORVEL_PROGRAM_LOCK}
             FIXTURES_REQUIRED ${ORVEL_COM_SERVERS})
add_dependencies(orvel_colour_converter_tests OrvelDemoDevices OrvelVideoFilter)
