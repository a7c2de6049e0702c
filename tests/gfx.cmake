# The 3-D layer, drawn through a headless EGL context.
if(TARGET gfx)
  toys_test(gfx_test SOURCES gfx_test.cpp LIBS gfx)
endif()
