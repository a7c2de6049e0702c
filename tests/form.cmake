# The window layer's own contracts, without a display.
toys_test(form_test SOURCES form_test.cpp LIBS form)
toys_test(form_icon_test SOURCES form_icon_test.cpp
          LIBS vorn_icon idler_icon curlicue_icon fizz_icon yoyo_icon)
# ... and with a display: forms shown on a private Xvfb inside the test process.
if(TARGET idler_form)
  toys_test(form_window_test WINDOW SOURCES form_window_test.cpp LIBS form idler_form)
endif()
# Frame cap, meter and overlay: plain memory and a clock, no display.
toys_test(frame_rate_test SOURCES frame_rate_test.cpp LIBS form_core)
# A page's settings in its address, read through the command line's value reader.
toys_test(link_settings_test SOURCES link_settings_test.cpp LIBS form_core)
# PNG writing against devices, FIFOs, links, read-only folders and full disks.
toys_test(png_file_test SOURCES png_file_test.cpp LIBS form_desktop)
# Where saved pictures go.
toys_test(form_files_test SOURCES form_files_test.cpp LIBS form)
# The list of user actions every backend must answer alike, played here on the desktop's;
# tests/web/conformance.test.js plays it in the browser.
toys_test(conformance_window_test WINDOW SOURCES conformance_window_test.cpp
          conformance/conformance_form.cpp LIBS form)
target_compile_definitions(conformance_window_test PRIVATE
  CONFORMANCE_LIST="${CMAKE_CURRENT_SOURCE_DIR}/conformance/user_actions.txt")
