# The browser tests of the web edition (tests/web/*.test.mjs): Debian's chromium driven by
# playwright-core against build/web/site, which scripts/build-web.sh builds (./run-tests does).
# One browser session per test file; they run one at a time, as each one loads the machine.
find_program(NODE_PROGRAM node)
find_program(CHROMIUM_PROGRAM chromium PATHS /usr/lib/chromium)
if(NODE_PROGRAM AND CHROMIUM_PROGRAM AND EXISTS ${CMAKE_SOURCE_DIR}/tests/web/node_modules/playwright-core)
    file(GLOB WEB_TEST_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/web/*.test.mjs)
    foreach(file ${WEB_TEST_FILES})
        get_filename_component(name ${file} NAME_WE)
        add_test(NAME Web.${name} COMMAND ${NODE_PROGRAM} --test --test-reporter=spec ${file}
            WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/web)
        set_tests_properties(Web.${name} PROPERTIES TIMEOUT 900 RESOURCE_LOCK browser
            ENVIRONMENT "AFTERHOURS_WEB_SITE=${CMAKE_SOURCE_DIR}/build/web/site")
    endforeach()
else()
    message(STATUS "No browser tests: node, chromium or tests/web/node_modules is missing "
                   "(scripts/install-deps.sh installs them)")
endif()
