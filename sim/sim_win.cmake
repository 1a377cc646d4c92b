# Windows stand-ins of the devices outside the program: DirectShow capture
# sources behind the simulated bridge, the HD capture filter, the
# grabber's crossbar, the YUV-to-RGB converter a Windows system brings
# for the classic Video Renderer and its NV12 decoder, in
# OrvelDemoDevices.dll. The run and
# test commands register it in their Wine prefix; the program never does.

# The portable parts: instance configuration, record lines, the demo
# picture, NV12 packing.
add_library(orvel_stand_in_model STATIC
  ${CMAKE_CURRENT_LIST_DIR}/stand_in_config.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stand_in_records.cpp
  ${CMAKE_CURRENT_LIST_DIR}/demo_picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/nv12_packing.cpp)
target_link_libraries(orvel_stand_in_model PUBLIC orvel_sim_devices orvel_record_tokens)
# Every frame goes through demo_picture.cpp: optimised in every build type,
# so the picture stays smooth in an unoptimised tree too.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/demo_picture.cpp PROPERTIES COMPILE_OPTIONS -O2)

# Configuration and records in the registry: used by the DLL and by tests
# that configure instances and read what the program did to them.
add_library(orvel_stand_in_registry STATIC
  ${CMAKE_CURRENT_LIST_DIR}/stand_in_registry_win.cpp)
target_link_libraries(orvel_stand_in_registry PUBLIC orvel_stand_in_model advapi32)

# The colour converter touches every pixel of every frame: optimised too.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/colour_converter_win.cpp PROPERTIES COMPILE_OPTIONS -O2)
# So does the NV12 packing, in the camera and in the NV12 converter.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/nv12_packing.cpp PROPERTIES COMPILE_OPTIONS -O2)

# The COM objects, apart from the DLL's entry points (tests link them to
# look at the picture and the devices in process).
add_library(orvel_stand_in_devices STATIC
  ${CMAKE_CURRENT_LIST_DIR}/colour_converter_win.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_converter_win.cpp
  ${CMAKE_CURRENT_LIST_DIR}/nv12_converter_win.cpp
  ${CMAKE_CURRENT_LIST_DIR}/demo_camera_win.cpp
  ${CMAKE_CURRENT_LIST_DIR}/demo_crossbar_win.cpp
  ${CMAKE_CURRENT_LIST_DIR}/demo_scene_win.cpp
  ${CMAKE_CURRENT_LIST_DIR}/removal_watch_win.cpp
  ${CMAKE_CURRENT_LIST_DIR}/simulated_device_win.cpp)
target_link_libraries(orvel_stand_in_devices PUBLIC
  orvel_dshow_base orvel_stand_in_registry orvel_latency_stamp gdi32 user32 ole32 oleaut32 strmiids uuid)

add_library(OrvelDemoDevices SHARED
  ${CMAKE_CURRENT_LIST_DIR}/demo_devices_win.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OrvelDemoDevices.def)
set_target_properties(OrvelDemoDevices PROPERTIES PREFIX "" OUTPUT_NAME OrvelDemoDevices)
# The .def file names the exports undecorated; the fixup silences the
# linker's notes about matching them to the stdcall symbols.
target_link_options(OrvelDemoDevices PRIVATE -Wl,--enable-stdcall-fixup)
target_link_libraries(OrvelDemoDevices PRIVATE orvel_stand_in_devices)
orvel_add_version_resource(OrvelDemoDevices OrvelDemoDevices.dll "Orvel demo devices" DLL)

# A stand-in's picture in a renderer window, without the program.
add_executable(orvel-stand-in-viewer ${CMAKE_CURRENT_LIST_DIR}/stand_in_viewer_win.cpp)
target_link_options(orvel-stand-in-viewer PRIVATE -municode)
target_link_libraries(orvel-stand-in-viewer PRIVATE orvel_dshow_base user32 ole32 oleaut32 strmiids uuid)
add_dependencies(orvel-stand-in-viewer OrvelDemoDevices)

# vantor-stand-in.exe: a running Vantor magnifier for the bridge's tests
# (sim/vantor_stand_in_win.h), with its records in the registry.
add_library(orvel_vantor_stand_in_registry STATIC
  ${CMAKE_CURRENT_LIST_DIR}/vantor_stand_in_registry_win.cpp)
target_link_libraries(orvel_vantor_stand_in_registry PUBLIC orvel_vantor_stand_in_records orvel_stand_in_registry)
add_executable(vantor-stand-in WIN32 ${CMAKE_CURRENT_LIST_DIR}/vantor_stand_in_win.cpp)
target_link_options(vantor-stand-in PRIVATE -municode)
target_link_libraries(vantor-stand-in PRIVATE orvel_vantor_stand_in_registry user32 advapi32)

# zoomtext-stand-in.exe: a running ZoomText for the program's ZoomText
# client (sim/zoomtext_stand_in_win.h), with its command library in two
# builds (complete, and without one export) that it installs as
# zxcmdset.dll.
add_library(orvel_zoomtext_stand_in_registry STATIC
  ${CMAKE_CURRENT_LIST_DIR}/zoomtext_stand_in_registry_win.cpp)
target_link_libraries(orvel_zoomtext_stand_in_registry PUBLIC orvel_zoomtext_stand_in_records orvel_stand_in_registry)
foreach(variant stand-in incomplete-stand-in)
  string(REPLACE "-" "_" def_name ${variant})
  add_library(zxcmdset-${variant} SHARED
    ${CMAKE_CURRENT_LIST_DIR}/zxcmdset_stand_in_win.cpp
    ${CMAKE_CURRENT_LIST_DIR}/zxcmdset_${def_name}.def)
  set_target_properties(zxcmdset-${variant} PROPERTIES PREFIX "" OUTPUT_NAME zxcmdset-${variant})
  target_link_options(zxcmdset-${variant} PRIVATE -Wl,--enable-stdcall-fixup)
  target_link_libraries(zxcmdset-${variant} PRIVATE orvel_zoomtext_stand_in_registry orvel_zoomtext_protocol user32)
endforeach()
add_executable(zoomtext-stand-in WIN32 ${CMAKE_CURRENT_LIST_DIR}/zoomtext_stand_in_win.cpp)
target_link_options(zoomtext-stand-in PRIVATE -municode)
target_link_libraries(zoomtext-stand-in PRIVATE orvel_zoomtext_stand_in_registry user32 advapi32)
add_dependencies(zoomtext-stand-in zxcmdset-stand-in zxcmdset-incomplete-stand-in)
