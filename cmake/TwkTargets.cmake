# twk_add_gtest(NAME <name> SOURCES <files...> LIBS <targets...>)
# Builds one GoogleTest executable into build/tests and registers its cases with CTest.
# Tests run in the offscreen Qt platform so widget tests need no display.
function(twk_add_gtest)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    gtest_discover_tests(${T_NAME}
        DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TWK_BIN_DIR=${CMAKE_BINARY_DIR}/bin;TWK_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
