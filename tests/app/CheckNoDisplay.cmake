# Runs the program without a display it can use and checks that it says so in one line, naming
# what it tried, and fails with a plain error instead of Qt's abort; and that the check scripts/run.sh
# makes before it installs anything (scripts/check-display.sh) says the same line.
# -DPROGRAM=<path of ORVELLE_48> -DSCRATCH=<an empty folder to use as the runtime folder>
# -DRUN_SH=<scripts/run.sh> -DCHECK_SH=<scripts/check-display.sh>
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
set(none --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM --unset=QT_QPA_PLATFORM_PLUGIN_PATH
         "XDG_RUNTIME_DIR=${SCRATCH}")

# Runs COMMAND... with the environment ENV... and checks that it fails with the one line expected.
function(expect_line what expected)
    cmake_parse_arguments(A "" "" "ENV;COMMAND" ${ARGN})
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env ${none} ${A_ENV} ${A_COMMAND}
        RESULT_VARIABLE result
        OUTPUT_VARIABLE out
        ERROR_VARIABLE err
        TIMEOUT 60)
    set(said "${out}${err}")
    string(STRIP "${said}" line)
    if(NOT result EQUAL 1 OR NOT line STREQUAL expected)
        message(SEND_ERROR "${what}: expected exit code 1 and the one line\n  ${expected}\n"
                           "got exit code '${result}' and:\n${said}")
    endif()
endfunction()

# The program and the shell's check both say it.
function(check name expected)
    expect_line("${name}" "${expected}" ENV ${ARGN} COMMAND ${PROGRAM})
    expect_line("check-display.sh, ${name}" "${expected}" ENV ${ARGN} COMMAND bash ${CHECK_SH})
endfunction()

# A socket file whose server has gone: bound, never listened on, left behind.
set(dead_socket "${SCRATCH}/wayland-dead")
execute_process(COMMAND perl -e "use Socket; socket(my $s, PF_UNIX, SOCK_STREAM, 0) or die \"$!\";
                                 bind($s, pack_sockaddr_un($ARGV[0])) or die \"$!\";" -- ${dead_socket}
                RESULT_VARIABLE made)
# A TCP port of an X11 display where nothing listens, as after ssh -X has ended.
execute_process(COMMAND perl -e "use IO::Socket::IP; for my $n (4093 .. 4193) {
                                   IO::Socket::IP->new(PeerHost => 'localhost', PeerPort => 6000 + $n)
                                     or do { print $n; exit }; }"
                OUTPUT_VARIABLE closed)
if(NOT made EQUAL 0 OR NOT EXISTS "${dead_socket}" OR closed STREQUAL "")
    message(FATAL_ERROR "could not make a dead socket (${made}) or find a closed port ('${closed}')")
endif()

set(start "ORVELLE needs a graphical session:")
set(stale_x11 "the X11 display :4093 (DISPLAY): it does not answer")
set(no_compositor "the Wayland display wayland-orvelle (WAYLAND_DISPLAY): no compositor listens at \
${SCRATCH}/wayland-orvelle (No such file or directory)")
check("no display" "${start} no display found (DISPLAY and WAYLAND_DISPLAY are not set).")
check("a stale X11 display" "${start} ${stale_x11}." DISPLAY=:4093)
check("a Wayland display without a compositor" "${start} ${no_compositor}." WAYLAND_DISPLAY=wayland-orvelle)
check("both stale" "${start} ${stale_x11}; ${no_compositor}." DISPLAY=:4093 WAYLAND_DISPLAY=wayland-orvelle)
check("a socket file left by a dead compositor"
      "${start} the Wayland display ${dead_socket} (WAYLAND_DISPLAY): no compositor listens at ${dead_socket} \
(Connection refused)." WAYLAND_DISPLAY=${dead_socket})
check("the port of an ended ssh -X" "${start} the X11 display localhost:${closed}.0 (DISPLAY): it does not answer."
      DISPLAY=localhost:${closed}.0)
check("Wayland chosen without its display"
      "ORVELLE cannot open its windows on QT_QPA_PLATFORM=wayland: WAYLAND_DISPLAY is not set for Wayland."
      DISPLAY=:4093 QT_QPA_PLATFORM=wayland)
check("X11 chosen with a stale display" "ORVELLE cannot open its windows on QT_QPA_PLATFORM=xcb: ${stale_x11}."
      DISPLAY=:4093 QT_QPA_PLATFORM=xcb)
# A list of platforms (its ';' would be taken apart on its way through the functions above).
foreach(runner IN ITEMS program check-display.sh)
    if(runner STREQUAL "program")
        set(command ${PROGRAM})
    else()
        set(command bash ${CHECK_SH})
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${none} DISPLAY=:4093 "QT_QPA_PLATFORM=wayland;xcb" ${command}
                    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
    string(STRIP "${out}${err}" line)
    set(expected "ORVELLE cannot open its windows on QT_QPA_PLATFORM=wayland;xcb: WAYLAND_DISPLAY is not set \
for Wayland; ${stale_x11}.")
    if(NOT result EQUAL 1 OR NOT line STREQUAL expected)
        message(SEND_ERROR "${runner}, a list of platforms chosen: expected exit code 1 and the one line\n"
                           "  ${expected}\ngot exit code '${result}' and:\n${out}${err}")
    endif()
endforeach()

# A compositor that listens, with and without Qt's Wayland plugin: the check connects once, and the
# listener ends after that one connection. Only the shell's check runs here; the program would go on
# to start Qt on it.
set(live_socket "${SCRATCH}/wayland-live")
set(plugins "${SCRATCH}/plugins")
file(MAKE_DIRECTORY "${plugins}")
file(GLOB system_plugin /usr/lib/*/qt6/plugins/platforms/libqwayland*.so)
foreach(with IN ITEMS "" "${plugins}")
    file(REMOVE "${live_socket}")
    set(env ${none} WAYLAND_DISPLAY=wayland-live)
    if(with)
        file(TOUCH "${plugins}/libqwayland-generic.so")
        list(APPEND env QT_QPA_PLATFORM_PLUGIN_PATH=${with})
    endif()
    execute_process(
        COMMAND perl -e "use Socket; socket(my $s, PF_UNIX, SOCK_STREAM, 0) or die; \
                         bind($s, pack_sockaddr_un($ARGV[0])) or die; listen($s, 4) or die; \
                         $| = 1; print \"listening\\n\"; alarm 60; accept(my $c, $s);" -- ${live_socket}
        COMMAND ${CMAKE_COMMAND} -E env ${env} bash -c "read -r ready && bash \"$0\"" ${CHECK_SH}
        RESULTS_VARIABLE results OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 90)
    string(STRIP "${out}${err}" line)
    if(with OR system_plugin)
        set(expected "0;0")
        set(expected_line "")
    else()
        set(expected "0;1")
        set(expected_line "${start} the Wayland display wayland-live (WAYLAND_DISPLAY): Qt's Wayland plugin \
(package qt6-wayland) is not installed.")
    endif()
    if(NOT results STREQUAL expected OR NOT line STREQUAL expected_line)
        message(SEND_ERROR "check-display.sh, a listening compositor, plugins '${with}': expected ${expected} and\n"
                           "  ${expected_line}\ngot ${results}:\n${out}${err}")
    endif()
endforeach()

# scripts/run.sh makes that check before it installs or builds anything.
foreach(case IN ITEMS "no display" "stale")
    if(case STREQUAL "no display")
        set(env)
        set(expected "${start} no display found (DISPLAY and WAYLAND_DISPLAY are not set).")
    else()
        set(env DISPLAY=:4093 WAYLAND_DISPLAY=wayland-orvelle)
        set(expected "${start} ${stale_x11}; ${no_compositor}.")
    endif()
    expect_line("run.sh, ${case}" "${expected}" ENV ${env} "ORVELLE_BUILD=${SCRATCH}/build" COMMAND bash ${RUN_SH})
    if(EXISTS "${SCRATCH}/build")
        message(SEND_ERROR "run.sh, ${case}: it went on to build")
    endif()
endforeach()
