# The Windows half of camera device control: BridgeAccess over the driver's
# IBridgeControl and CameraDevice.
add_library(orvel_camera_win STATIC camera_device_win.cpp)
target_link_libraries(orvel_camera_win PUBLIC orvel_camera_transport orvel_video_win orvel_result
                      strmiids uuid ole32 oleaut32)

# The camera and image commands with the camera's bars, the image presets,
# and the device information dialog with the service commands, which the
# view and the frame host; part of the program.
if(TARGET OrvelStudio)
  target_sources(OrvelStudio PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/camera_commands_win.cpp
    ${CMAKE_CURRENT_LIST_DIR}/camera_bars_win.cpp
    ${CMAKE_CURRENT_LIST_DIR}/device_info_dialog_win.cpp
    ${CMAKE_CURRENT_LIST_DIR}/device_service_commands_win.cpp
    ${CMAKE_CURRENT_LIST_DIR}/image_presets_win.cpp)
endif()
