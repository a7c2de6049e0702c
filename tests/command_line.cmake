# The command line of every program: the built binaries run as a user would, and FLTK's
# -geometry on a real window under Xvfb.
toys_test(command_line_test WINDOW SOURCES command_line_test.cpp LIBS form_desktop)
foreach(program vorn idler curlicue fizz yoyo)
  string(TOUPPER ${program} upper)
  target_compile_definitions(command_line_test PRIVATE ${upper}_PATH="$<TARGET_FILE:${program}>")
  add_dependencies(command_line_test ${program})
endforeach()
