# The idler: its swirl core alone (the link line proves it needs no window layer).
if(TARGET swirl)
  toys_test(idler_swirl_test SOURCES idler_swirl_test.cpp LIBS swirl)
endif()
