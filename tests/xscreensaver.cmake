# xscreensaver's settings files: each read as its settings dialog reads it, and each toy run
# headless with every option a file can produce.
add_test(NAME xscreensaver_settings
         COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/xscreensaver_test.py ${PROJECT_SOURCE_DIR}
                 ${PROJECT_BINARY_DIR})
set_tests_properties(xscreensaver_settings PROPERTIES LABELS install TIMEOUT 900)
