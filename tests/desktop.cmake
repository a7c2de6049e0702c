# The five programs on a desktop run by a window manager: minimised, restored, closed.
if(TARGET vorn AND TARGET idler AND TARGET curlicue AND TARGET fizz AND TARGET yoyo)
  toys_test(desktop_window_test WINDOW SOURCES desktop_window_test.cpp)
  target_compile_definitions(
    desktop_window_test
    PRIVATE VORN_PATH="$<TARGET_FILE:vorn>" IDLER_PATH="$<TARGET_FILE:idler>"
            CURLICUE_PATH="$<TARGET_FILE:curlicue>" FIZZ_PATH="$<TARGET_FILE:fizz>"
            YOYO_PATH="$<TARGET_FILE:yoyo>")
  add_dependencies(desktop_window_test vorn idler curlicue fizz yoyo)
endif()
