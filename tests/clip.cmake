# Clips and saved pictures: --record run headless by every program and decoded again with
# libwebp's animation decoder; Ctrl+S and --record in real windows under Xvfb.
if(TARGET vorn AND TARGET idler AND TARGET curlicue AND TARGET fizz AND TARGET yoyo)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(WEBPDEMUX REQUIRED IMPORTED_TARGET libwebpdemux)
  set(paths VORN_PATH="$<TARGET_FILE:vorn>" IDLER_PATH="$<TARGET_FILE:idler>"
            CURLICUE_PATH="$<TARGET_FILE:curlicue>" FIZZ_PATH="$<TARGET_FILE:fizz>"
            YOYO_PATH="$<TARGET_FILE:yoyo>")
  toys_test(clip_test SOURCES clip_test.cpp
            LIBS form_runner form_desktop form_webp PkgConfig::WEBPDEMUX)
  target_compile_definitions(clip_test PRIVATE ${paths})
  add_dependencies(clip_test vorn idler curlicue fizz yoyo)
  toys_test(clip_window_test WINDOW SOURCES clip_window_test.cpp
            LIBS form_desktop PkgConfig::WEBPDEMUX)
  target_compile_definitions(clip_window_test PRIVATE ${paths})
  add_dependencies(clip_window_test vorn idler curlicue fizz yoyo)
endif()
