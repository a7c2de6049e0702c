# The toys' web pages (build-web/site/, which ./run-tests builds through scripts/web.sh) in
# Debian's headless Chromium through puppeteer-core, each picture compared with the one the
# desktop program built here draws.
option(TOYS_WEB_TESTS "Test the web pages in build-web/site/ (./run-tests builds them)" ON)
if(TOYS_WEB_TESTS)
  add_test(NAME web_pages COMMAND node --test ${CMAKE_CURRENT_SOURCE_DIR}/web/pages.test.js)
  set_tests_properties(web_pages PROPERTIES TIMEOUT 900 LABELS web ENVIRONMENT
    "TOYS_NATIVE_BUILD=${CMAKE_BINARY_DIR};TOYS_SITE=${PROJECT_SOURCE_DIR}/build-web/site")
  # Settings in the address, saving, full screen and the way around the pages.
  add_test(NAME web_page_extras COMMAND node --test ${CMAKE_CURRENT_SOURCE_DIR}/web/page_extras.test.js)
  set_tests_properties(web_page_extras PROPERTIES TIMEOUT 900 LABELS web ENVIRONMENT
    "TOYS_NATIVE_BUILD=${CMAKE_BINARY_DIR};TOYS_SITE=${PROJECT_SOURCE_DIR}/build-web/site")
endif()
# The list of user actions every backend answers alike, played in the page of the test form
# (build-web/conformance/, which ./run-tests builds beside the site).
if(TOYS_WEB_TESTS)
  add_test(NAME web_conformance COMMAND node --test ${CMAKE_CURRENT_SOURCE_DIR}/web/conformance.test.js)
  set_tests_properties(web_conformance PROPERTIES TIMEOUT 600 LABELS web ENVIRONMENT
    "TOYS_CONFORMANCE=${PROJECT_SOURCE_DIR}/build-web/conformance")
endif()
