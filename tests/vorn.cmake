# vorn: the dot world alone (the link line proves it needs no window), the form's logic
# without a display, and the real window under Xvfb.
toys_test(vornworld_test SOURCES vornworld_test.cpp LIBS vornworld)
toys_test(vorn_form_test SOURCES vorn_form_test.cpp LIBS vorn_form)
toys_test(vorn_window_test WINDOW SOURCES vorn_window_test.cpp LIBS)
target_compile_definitions(vorn_window_test PRIVATE PROGRAM_PATH="$<TARGET_FILE:vorn>")
add_dependencies(vorn_window_test vorn)
