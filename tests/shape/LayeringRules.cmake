# Tries each rule of cmake/CheckLayering.cmake once: a small tree with one bad include must fail, naming the
# rule; the same tree with a harmless include must pass, and missing Qt folders must fail rather than pass.
# Usage: cmake -DCHECK=<CheckLayering.cmake> -DWORK=<scratch folder> -DQT_GUI_DIR=… -DQT_WIDGETS_DIR=…
#              -DQT_CORE_DIR=… -P LayeringRules.cmake
cmake_minimum_required(VERSION 3.25)
set(cases
    "scripture/Rules.cpp|#include \"ui/ThemedButton.h\"|no widgets/ or ui/ file"
    "songs/Rules.cpp|#include \"console/widgets/forControl.h\"|no widgets/ or ui/ file"
    "scripture/Rules.cpp|#include \"remote/server/RemoteServer.h\"|include the network server"
    "information/Rules.cpp|#include <qcolor.h>|Qt Core only"
    "information/Rules.cpp|#include <QtGui/QColor>|Qt Core only"
    "projection/Rules.h|#include <QtWidgets>|Qt Core only"
    "service/Rules.cpp|#include <QTcpSocket>|remote/server/ only"
    "songs/Rules.cpp|#include \"console/ConsoleKeys.h\"|may include only folders below it"
    "songs/Rules.cpp|#include \"information/modCalendar.h\"|may include only folders below it"
    "projection/widgets/Window.cpp|#include \"scripture/modBible.h\"|may include only folders below it"
    "base/Rules.cpp|#include \"songs/SongText.h\"|base/ includes nothing outside itself"
    "console/Rules.cpp|#include \"app/modMain.h\"|only src/app/ may include app/"
    "extras/Rules.cpp|#include <QString>|has no place in the order"
    "scripture/Rules.cpp|#include \"songs/SongText.h\"|"
    "app/widgets/Link.cpp|#include \"remote/server/RemoteServer.h\"|"
    "console/widgets/Panel.cpp|#include <QColor>|")
set(failures "")
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 file)
    list(GET parts 1 line)
    list(GET parts 2 expected)
    file(REMOVE_RECURSE "${WORK}/src")
    file(WRITE "${WORK}/src/${file}" "${line}\n")
    execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK}/src -DQT_GUI_DIR=${QT_GUI_DIR}
                            -DQT_WIDGETS_DIR=${QT_WIDGETS_DIR} -DQT_CORE_DIR=${QT_CORE_DIR} -P ${CHECK}
                    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    string(REGEX REPLACE "[ \t\r\n]+" " " out "${out}")
    if(expected STREQUAL "")
        if(NOT result EQUAL 0)
            list(APPEND failures "${file}: ${line} was refused but is allowed:\n${out}")
        endif()
    elseif(result EQUAL 0 OR NOT out MATCHES "${expected}")
        list(APPEND failures "${file}: ${line} was not refused with \"${expected}\":\n${out}")
    endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK}/src -DQT_GUI_DIR=${WORK}/nowhere
                        -DQT_WIDGETS_DIR=${QT_WIDGETS_DIR} -P ${CHECK} RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
if(result EQUAL 0)
    list(APPEND failures "a missing Qt Gui folder passed")
endif()
file(REMOVE_RECURSE "${WORK}/src")
if(failures)
    list(JOIN failures "\n" text)
    message(FATAL_ERROR "${text}")
endif()
list(LENGTH cases count)
message(STATUS "Each of ${count} layering cases judged as it should be")
