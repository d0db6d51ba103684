# The Python tests of tools/ (tools/tests/test_*.py), one ctest per file so that `./run-tests -R`
# picks them by name (e.g. -R tools.test_roomgen). Debian's Python modules load only under the
# system interpreter, so that one runs them whatever else is first on PATH.
set(AFTERHOURS_PYTHON /usr/bin/python3 CACHE FILEPATH "The Python that runs the tools' tests")
file(GLOB TOOLS_PYTHON_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/tests/test_*.py)
foreach(test_file ${TOOLS_PYTHON_TESTS})
    get_filename_component(test_name ${test_file} NAME_WE)
    add_test(NAME tools.${test_name}
        COMMAND ${AFTERHOURS_PYTHON} -m unittest -v ${test_name}
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tools/tests)
    set(test_environment "PYTHONDONTWRITEBYTECODE=1")
    if(TARGET content_lint)
        # The tests read what the code requires of the content from the linter's export.
        list(APPEND test_environment "AFTERHOURS_CONTENT_LINT=$<TARGET_FILE:content_lint>")
    endif()
    set_tests_properties(tools.${test_name} PROPERTIES TIMEOUT 600 ENVIRONMENT "${test_environment}")
endforeach()
