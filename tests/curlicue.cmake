# The curlicue program: its spiral core alone, its form headless, its real window.
if(TARGET zk_spiral)
  toys_test(curlicue_spiral_test SOURCES curlicue_spiral_test.cpp LIBS zk_spiral)
endif()
