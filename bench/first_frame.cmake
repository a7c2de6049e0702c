# The first headless frame of fizz and yoyo against a trivial EGL program's.
if(TARGET fizz AND TARGET yoyo)
  find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
  add_executable(trivial_egl_frame trivial_egl_frame.cpp)
  target_link_libraries(trivial_egl_frame PRIVATE OpenGL::OpenGL OpenGL::EGL)
  toys_bench(first_frame_bench SOURCES first_frame_bench.cpp)
  target_compile_definitions(first_frame_bench PRIVATE TRIVIAL_PATH="$<TARGET_FILE:trivial_egl_frame>"
                                                       FIZZ_PATH="$<TARGET_FILE:fizz>"
                                                       YOYO_PATH="$<TARGET_FILE:yoyo>")
  add_dependencies(first_frame_bench trivial_egl_frame fizz yoyo)
endif()
