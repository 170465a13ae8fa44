# versalum_add_test(<name> LABEL core|widgets SOURCES <files...>)
# Core tests link the core library; widget tests link the widgets too. All run offscreen.
function(versalum_add_test name)
    cmake_parse_arguments(ARG "" "LABEL" "SOURCES" ${ARGN})
    if(NOT ARG_LABEL)
        set(ARG_LABEL core)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    if(ARG_LABEL STREQUAL "widgets")
        target_link_libraries(${name} PRIVATE versalum_widgets versalum_testsupport Qt6::Test)
    else()
        target_link_libraries(${name} PRIVATE versalum_core versalum_testsupport Qt6::Test)
    endif()
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS ${ARG_LABEL}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;VERSALUM_SOURCE_DATA=${CMAKE_SOURCE_DIR}/data"
        TIMEOUT 300)
endfunction()
