# versalum_add_test(<name> LABEL core|widgets [LINK base|core|widgets|app] SOURCES <files...>)
# A test links the lowest library that holds what it tests: by default core for the core label and the widgets
# for the widgets label; tests of the ground floor link base alone, start-up tests the application. All run offscreen.
function(versalum_add_test name)
    cmake_parse_arguments(ARG "" "LABEL;LINK" "SOURCES" ${ARGN})
    if(NOT ARG_LABEL)
        set(ARG_LABEL core)
    endif()
    if(NOT ARG_LINK)
        set(ARG_LINK ${ARG_LABEL})
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE versalum_${ARG_LINK} versalum_testsupport Qt6::Test)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS ${ARG_LABEL}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;VERSALUM_SOURCE_DATA=${CMAKE_SOURCE_DIR}/data"
        TIMEOUT 300)
endfunction()
