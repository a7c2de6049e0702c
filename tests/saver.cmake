# Every toy as a screensaver and full screen, under Xvfb (and openbox for full screen).
toys_test(saver_window_test WINDOW SOURCES saver_window_test.cpp LIBS X11::X11)
target_compile_definitions(
  saver_window_test
  PRIVATE VORN_PATH="$<TARGET_FILE:vorn>" IDLER_PATH="$<TARGET_FILE:idler>"
          CURLICUE_PATH="$<TARGET_FILE:curlicue>" FIZZ_PATH="$<TARGET_FILE:fizz>"
          YOYO_PATH="$<TARGET_FILE:yoyo>")
add_dependencies(saver_window_test vorn idler curlicue fizz yoyo)
