# Creates (or brings up to date) the Wine prefix named by WINEPREFIX in the environment, and waits
# until Wine has finished with it. Arguments: WINE, WINESERVER, and WITH_32BIT when 32-bit programs
# are to run in it too.
set(prefix "$ENV{WINEPREFIX}")
# A prefix made before the 32-bit loader was installed has no 32-bit system folder: start afresh.
if(WITH_32BIT AND EXISTS "${prefix}/drive_c/windows/system32" AND NOT EXISTS "${prefix}/drive_c/windows/syswow64")
    file(REMOVE_RECURSE "${prefix}")
endif()
# Wine makes the prefix folder itself, but only inside an existing one.
get_filename_component(parent "${prefix}" DIRECTORY)
file(MAKE_DIRECTORY "${parent}")
execute_process(COMMAND ${WINE} wineboot --init RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "wineboot failed (${result})")
endif()
execute_process(COMMAND ${WINESERVER} --wait)
