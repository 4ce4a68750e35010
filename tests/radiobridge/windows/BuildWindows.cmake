# Configures and builds the Windows radio link build with a mingw-w64 toolchain. Configuring
# every time keeps the build tree in step with changed build files (quick once cached).
# Arguments: SOURCE, BINARY, TOOLCHAIN, GENERATOR, WITH_TESTS.
execute_process(
    COMMAND ${CMAKE_COMMAND} -S "${SOURCE}" -B "${BINARY}" -G "${GENERATOR}"
            -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DCMAKE_BUILD_TYPE=Release
            -DRADIOBRIDGE_WINDOWS_TESTS=${WITH_TESTS}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "configuring the Windows build failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build "${BINARY}" --parallel 4 RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "building the Windows build failed")
endif()
