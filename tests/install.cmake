# Installing: the staged tree of `cmake --install`, and the Debian package that
# `dpkg-buildpackage` makes from debian/ (checked by lintian, and kept for apt to install).
add_test(NAME install_tree COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install_test.sh
                                   ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
add_test(NAME debian_package COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install_test.sh
                                     ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR} deb)
# A second package build in another path, compared byte for byte with debian_package's.
add_test(NAME debian_reproducible COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install_test.sh
                                          ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR} reproducible)
set_tests_properties(install_tree debian_package debian_reproducible
                     PROPERTIES LABELS install TIMEOUT 3600)
set_tests_properties(debian_package PROPERTIES FIXTURES_SETUP debian_deb)
set_tests_properties(debian_reproducible PROPERTIES FIXTURES_REQUIRED debian_deb)

# Each manual page's options against the program's --help, and mandoc's lint of the page.
add_test(NAME man_pages
         COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/man_pages_test.py ${PROJECT_SOURCE_DIR}
                 vorn=$<TARGET_FILE:vorn> idler=$<TARGET_FILE:idler>
                 curlicue=$<TARGET_FILE:curlicue> fizz=$<TARGET_FILE:fizz>
                 yoyo-toy=$<TARGET_FILE:yoyo>)
set_tests_properties(man_pages PROPERTIES LABELS install TIMEOUT 120)

# The package built in a fresh minimal Debian root with only its Build-Depends, installed into
# another without Recommends, and every toy run there: long, and it needs a mirror, so it runs
# only with TOYS_CLEAN_ROOT=1 in the environment (skipped otherwise).
add_test(NAME debian_clean_root
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/clean_root_test.sh ${PROJECT_SOURCE_DIR})
set_tests_properties(debian_clean_root PROPERTIES LABELS install TIMEOUT 5400 SKIP_RETURN_CODE 77)
