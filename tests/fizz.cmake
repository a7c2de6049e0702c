# fizz: the bubble and mesh cores link only themselves; the renderer and window tests follow.
if(TARGET fizz_core)
  toys_test(fizz_core_test SOURCES fizz_mesh_test.cpp fizz_bubble_test.cpp LIBS fizz_core)
endif()
if(TARGET fizz_renderer)
  toys_test(fizz_renderer_test SOURCES fizz_renderer_test.cpp LIBS fizz_renderer)
endif()
