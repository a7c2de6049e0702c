# The folders' include rules: backends' internal headers, a window layer and 3-D layer free of
# any backend, no FLTK or X11 outside form/fltk/.
add_test(NAME include_rules
         COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/include_rules_test.py ${PROJECT_SOURCE_DIR})
