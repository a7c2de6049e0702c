# The curlicue program: its spiral core and edit reader alone, its form headless, its real
# window.
if(TARGET zk_spiral)
  toys_test(curlicue_spiral_test SOURCES curlicue_spiral_test.cpp LIBS zk_spiral)
endif()
toys_test(curlicue_read_number_test SOURCES curlicue_read_number_test.cpp LIBS common_decimal)
if(TARGET curlicue_form)
  toys_test(curlicue_form_test SOURCES curlicue_form_test.cpp LIBS curlicue_form)
endif()
if(TARGET curlicue)
  toys_test(curlicue_window_test WINDOW SOURCES curlicue_window_test.cpp)
  target_compile_definitions(curlicue_window_test PRIVATE PROGRAM_PATH="$<TARGET_FILE:curlicue>")
  add_dependencies(curlicue_window_test curlicue)
endif()
