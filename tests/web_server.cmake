# The page server alone, with node: bad addresses and a port in use (no site, no browser).
find_program(TOYS_NODE node)
if(TOYS_NODE)
  add_test(NAME web_server COMMAND ${TOYS_NODE} --test ${CMAKE_CURRENT_SOURCE_DIR}/web/serve.test.js)
  set_tests_properties(web_server PROPERTIES TIMEOUT 120)
endif()
