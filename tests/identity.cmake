# Window identity: each program's WM_CLASS and _NET_WM_ICON against its installed icon files.
if(TARGET vorn AND TARGET idler AND TARGET curlicue AND TARGET fizz AND TARGET yoyo)
  toys_test(identity_window_test WINDOW SOURCES identity_window_test.cpp LIBS form_desktop X11::X11)
  target_compile_definitions(
    identity_window_test
    PRIVATE VORN_PATH="$<TARGET_FILE:vorn>" IDLER_PATH="$<TARGET_FILE:idler>"
            CURLICUE_PATH="$<TARGET_FILE:curlicue>" FIZZ_PATH="$<TARGET_FILE:fizz>"
            YOYO_PATH="$<TARGET_FILE:yoyo>" ICON_DIR="${PROJECT_BINARY_DIR}/packaging/icons/hicolor")
  add_dependencies(identity_window_test vorn idler curlicue fizz yoyo desktop_files)
endif()
