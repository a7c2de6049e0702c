# The idler: its plain cores alone (the link lines prove they need no window layer).
if(TARGET swirl)
  toys_test(idler_swirl_test SOURCES idler_swirl_test.cpp LIBS swirl)
endif()
if(TARGET idler_text)
  toys_test(idler_edit_text_test SOURCES idler_edit_text_test.cpp LIBS idler_text)
endif()
