# Configures (once) and builds the Windows radio link build with a mingw-w64 toolchain.
# Arguments: SOURCE, BINARY, TOOLCHAIN, GENERATOR, WITH_TESTS.
if(NOT EXISTS "${BINARY}/CMakeCache.txt")
    execute_process(
        COMMAND ${CMAKE_COMMAND} -S "${SOURCE}" -B "${BINARY}" -G "${GENERATOR}"
                -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DCMAKE_BUILD_TYPE=Release
                -DRADIOBRIDGE_WINDOWS_TESTS=${WITH_TESTS}
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        file(REMOVE "${BINARY}/CMakeCache.txt")
        message(FATAL_ERROR "configuring the Windows build failed")
    endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build "${BINARY}" --parallel 4 RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "building the Windows build failed")
endif()
