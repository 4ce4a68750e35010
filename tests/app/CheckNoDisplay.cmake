# Runs the program without any display and checks that it says so in one line and fails.
# -DPROGRAM=<path of ORVELLE_48>
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM ${PROGRAM}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    TIMEOUT 60)
set(said "${out}${err}")
if(result EQUAL 0 OR NOT result MATCHES "^[0-9]+$")
    message(FATAL_ERROR "expected a plain error exit, got '${result}'; it said:\n${said}")
endif()
string(STRIP "${said}" line)
if(NOT line STREQUAL "ORVELLE needs a graphical session: no display found (DISPLAY and WAYLAND_DISPLAY are not set).")
    message(FATAL_ERROR "expected the one line about the graphical session, got:\n${said}")
endif()
