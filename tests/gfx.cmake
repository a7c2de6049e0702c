# The 3-D layer, drawn through a headless EGL context.
if(TARGET gfx)
  toys_test(gfx_test SOURCES gfx_test.cpp LIBS gfx)
endif()
# Presenting on a real X server: the view in both ways, the 3-D programs without GLX.
if(TARGET form_gl AND TARGET fizz AND TARGET yoyo)
  toys_test(gfx_present_test WINDOW SOURCES gfx_present_test.cpp LIBS form_gl)
  target_compile_definitions(gfx_present_test PRIVATE FIZZ_PATH="$<TARGET_FILE:fizz>"
                                                      YOYO_PATH="$<TARGET_FILE:yoyo>")
  add_dependencies(gfx_present_test fizz yoyo)
endif()
# The device's and the 3-D programs' pictures against the stored ones in fixtures/.
if(TARGET gfx AND TARGET fizz AND TARGET yoyo)
  find_package(OpenGL REQUIRED COMPONENTS OpenGL)
  toys_test(gfx_picture_test SOURCES gfx_picture_test.cpp LIBS gfx form_desktop OpenGL::OpenGL)
  target_compile_definitions(gfx_picture_test PRIVATE FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
                                                      FIZZ_PATH="$<TARGET_FILE:fizz>"
                                                      YOYO_PATH="$<TARGET_FILE:yoyo>")
  add_dependencies(gfx_picture_test fizz yoyo)
endif()
# The device's sources compile for WebGL2, where emscripten is at hand (scripts/webgl_device.sh
# installs it).
find_program(TOYS_EMXX em++)
if(TOYS_EMXX)
  add_test(NAME gfx_webgl_device_compiles
           COMMAND ${PROJECT_SOURCE_DIR}/scripts/webgl_device.sh ${CMAKE_CURRENT_BINARY_DIR}/webgl-device)
  set_tests_properties(gfx_webgl_device_compiles PROPERTIES TIMEOUT 600)
endif()
# Every failure to get a context, forced on the 3-D programs; one of them preloads an EGL that
# makes no context current (built without a sanitiser: a preloaded library cannot carry one).
if(TARGET fizz AND TARGET yoyo)
  add_library(egl_refuses_current MODULE egl_refuses_current.cpp)
  set_property(TARGET egl_refuses_current PROPERTY COMPILE_OPTIONS "")
  set_property(TARGET egl_refuses_current PROPERTY LINK_OPTIONS "")
  toys_test(gfx_failure_test WINDOW SOURCES gfx_failure_test.cpp)
  target_compile_definitions(
    gfx_failure_test PRIVATE FIZZ_PATH="$<TARGET_FILE:fizz>" YOYO_PATH="$<TARGET_FILE:yoyo>"
                             REFUSES_CURRENT_PATH="$<TARGET_FILE:egl_refuses_current>")
  add_dependencies(gfx_failure_test fizz yoyo egl_refuses_current)
endif()
