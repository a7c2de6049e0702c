# Installing: the staged tree of `cmake --install`, and the Debian package that
# `dpkg-buildpackage` makes from debian/ (checked by lintian, and kept for apt to install).
add_test(NAME install_tree COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install_test.sh
                                   ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
add_test(NAME debian_package COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install_test.sh
                                     ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR} deb)
set_tests_properties(install_tree debian_package PROPERTIES LABELS install TIMEOUT 1500)

# Each manual page's options against the program's --help, and mandoc's lint of the page.
add_test(NAME man_pages
         COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/man_pages_test.py ${PROJECT_SOURCE_DIR}
                 vorn=$<TARGET_FILE:vorn> idler=$<TARGET_FILE:idler>
                 curlicue=$<TARGET_FILE:curlicue> fizz=$<TARGET_FILE:fizz>
                 yoyo-toy=$<TARGET_FILE:yoyo>)
set_tests_properties(man_pages PROPERTIES LABELS install TIMEOUT 120)
