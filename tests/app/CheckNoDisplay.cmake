# Runs the program without a display it can use and checks that it says so in one line, naming
# what it tried, and fails with a plain error instead of Qt's abort.
# -DPROGRAM=<path of ORVELLE_48> -DSCRATCH=<an empty folder to use as the runtime folder>
# -DRUN_SH=<scripts/run.sh>
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
set(none --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM "XDG_RUNTIME_DIR=${SCRATCH}")

# Runs the program with the environment given after the expected line.
function(check name expected)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env ${none} ${ARGN} ${PROGRAM}
        RESULT_VARIABLE result
        OUTPUT_VARIABLE out
        ERROR_VARIABLE err
        TIMEOUT 60)
    set(said "${out}${err}")
    if(NOT result EQUAL 1)
        message(SEND_ERROR "${name}: expected exit code 1, got '${result}'; it said:\n${said}")
    endif()
    string(STRIP "${said}" line)
    if(NOT line STREQUAL expected)
        message(SEND_ERROR "${name}: expected the one line\n  ${expected}\ngot:\n${said}")
    endif()
endfunction()

set(start "ORVELLE needs a graphical session:")
set(stale_x11 "the X11 display :4093 (DISPLAY): it does not answer")
set(no_compositor "the Wayland display wayland-orvelle (WAYLAND_DISPLAY): no compositor listens at \
${SCRATCH}/wayland-orvelle (No such file or directory)")
check("no display" "${start} no display found (DISPLAY and WAYLAND_DISPLAY are not set).")
check("a stale X11 display" "${start} ${stale_x11}." DISPLAY=:4093)
check("a Wayland display without a compositor" "${start} ${no_compositor}." WAYLAND_DISPLAY=wayland-orvelle)
check("both stale" "${start} ${stale_x11}; ${no_compositor}." DISPLAY=:4093 WAYLAND_DISPLAY=wayland-orvelle)
check("Wayland chosen without its display"
      "ORVELLE cannot open its windows on QT_QPA_PLATFORM=wayland: WAYLAND_DISPLAY is not set for Wayland."
      DISPLAY=:4093 QT_QPA_PLATFORM=wayland)

# scripts/run.sh says the same before it installs or builds anything.
foreach(case IN ITEMS "no display" "stale")
    if(case STREQUAL "no display")
        set(env)
        set(expected "${start} no display found (DISPLAY and WAYLAND_DISPLAY are not set).")
    else()
        set(env DISPLAY=:4093 WAYLAND_DISPLAY=wayland-orvelle)
        set(expected "${start} ${stale_x11}; ${no_compositor}.")
    endif()
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env ${none} ${env} "ORVELLE_BUILD=${SCRATCH}/build" bash ${RUN_SH}
        RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
    string(STRIP "${out}${err}" line)
    if(NOT result EQUAL 1 OR NOT line STREQUAL expected OR EXISTS "${SCRATCH}/build")
        message(SEND_ERROR "run.sh, ${case}: expected exit 1 with the one line\n  ${expected}\nand no build; "
                           "got ${result}:\n${out}${err}")
    endif()
endforeach()
