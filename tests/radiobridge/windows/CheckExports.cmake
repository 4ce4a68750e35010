# Reads the export table of a built radiobridge.dll with objdump -p and checks that it exports
# exactly the five functions under their plain names and ordinals. For a 32-bit build it also
# checks with nm that they are the standard-call functions (decorated with their argument bytes).
# Arguments: DLL, OBJDUMP, and for 32-bit builds NM.
execute_process(COMMAND ${OBJDUMP} -p "${DLL}" OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "objdump could not read ${DLL}")
endif()

if(NOT dump MATCHES "Ordinal Base ([0-9]+)")
    message(FATAL_ERROR "no export table in ${DLL}")
endif()
set(base ${CMAKE_MATCH_1})

# The name table lists each name with its index into the address table; ordinal = index + base.
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n(([ \t]+\\[ *[0-9]+\\] [A-Za-z_@0-9]+\n)+)" names "${dump}")
set(table "${CMAKE_MATCH_1}")
string(REGEX MATCHALL "\\[ *[0-9]+\\] [A-Za-z_@0-9]+" entries "${table}")
set(found "")
foreach(entry IN LISTS entries)
    string(REGEX MATCH "\\[ *([0-9]+)\\] ([A-Za-z_@0-9]+)" _ "${entry}")
    math(EXPR ordinal "${CMAKE_MATCH_1} + ${base}")
    list(APPEND found "${CMAKE_MATCH_2}=${ordinal}")
endforeach()
list(SORT found)
set(expected Wireless_Close=3 Wireless_Initialize=1 Wireless_Open=2 Wireless_Receive=5 Wireless_Send=4)
if(NOT found STREQUAL expected)
    message(FATAL_ERROR "${DLL} exports ${found}, expected ${expected}")
endif()
message(STATUS "${DLL}: ${found}")

if(NM)
    execute_process(COMMAND ${NM} "${DLL}" OUTPUT_VARIABLE symbols)
    foreach(decorated _Wireless_Initialize@0 _Wireless_Open@0 _Wireless_Close@0 _Wireless_Send@8
                      _Wireless_Receive@8)
        string(FIND "${symbols}" " ${decorated}\n" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "${DLL}: no standard-call function ${decorated}")
        endif()
    endforeach()
    message(STATUS "${DLL}: standard-call functions present")
endif()
