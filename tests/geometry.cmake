# Every program started at a size (-geometry, --size) on a desktop run by a window manager.
if(TARGET vorn AND TARGET idler AND TARGET curlicue AND TARGET fizz AND TARGET yoyo)
  toys_test(geometry_window_test WINDOW SOURCES geometry_window_test.cpp)
  target_compile_definitions(
    geometry_window_test
    PRIVATE VORN_PATH="$<TARGET_FILE:vorn>" IDLER_PATH="$<TARGET_FILE:idler>"
            CURLICUE_PATH="$<TARGET_FILE:curlicue>" FIZZ_PATH="$<TARGET_FILE:fizz>"
            YOYO_PATH="$<TARGET_FILE:yoyo>")
  add_dependencies(geometry_window_test vorn idler curlicue fizz yoyo)
endif()
