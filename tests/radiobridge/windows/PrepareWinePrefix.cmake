# Creates (or brings up to date) the Wine prefix named by WINEPREFIX in the environment, and waits
# until Wine has finished with it. Arguments: WINE, WINESERVER.
# Wine makes the prefix folder itself, but only inside an existing one.
get_filename_component(parent "$ENV{WINEPREFIX}" DIRECTORY)
file(MAKE_DIRECTORY "${parent}")
execute_process(COMMAND ${WINE} wineboot --init RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "wineboot failed (${result})")
endif()
execute_process(COMMAND ${WINESERVER} --wait)
