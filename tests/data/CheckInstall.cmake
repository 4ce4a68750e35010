# Installs the build into a scratch folder (DESTDIR staging, prefix /opt/orvelle) and checks the
# installed tree: the program and all its run-time data in one folder, the command in bin that
# leads back to it, the udev rule and the desktop entry with its icon.
# -DBUILD_DIR=<build tree> -DSTAGE=<scratch folder> -DDATA_FILES=<data/files.cmake>
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${STAGE}")
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DESTDIR=${STAGE}" ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix /opt/orvelle
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${result}):\n${out}${err}")
endif()

set(root "${STAGE}/opt/orvelle")
set(folder "${root}/lib/orvelle")
set(problems "")
function(problem what)
    set(problems "${problems}  ${what}\n" PARENT_SCOPE)
endfunction()

if(NOT EXISTS "${folder}/ORVELLE_48")
    problem("the program in lib/orvelle")
endif()
include("${DATA_FILES}")
foreach(file IN LISTS ORVELLE_DATA_FILES)
    if(NOT EXISTS "${folder}/${file}")
        problem("missing beside the program: ${file}")
    endif()
endforeach()
if(NOT IS_DIRECTORY "${folder}/Data")
    problem("the Data folder for program files")
endif()
if(NOT EXISTS "${folder}/INSTALLED")
    problem("the file INSTALLED that keeps the users' files out of the installed copy")
endif()

# The command is a link; the program follows it back to its own folder, where the data is.
file(REAL_PATH "${root}/bin/orvelle" target)
file(REAL_PATH "${folder}/ORVELLE_48" program)
if(NOT IS_SYMLINK "${root}/bin/orvelle" OR NOT target STREQUAL program)
    problem("bin/orvelle is a link to lib/orvelle/ORVELLE_48 (it leads to ${target})")
endif()

set(rule "${root}/lib/udev/rules.d/70-orvelle.rules")
set(rule_lines "")
if(EXISTS "${rule}")
    file(STRINGS "${rule}" rule_lines REGEX "^[^#]")
endif()
foreach(part IN ITEMS [[SUBSYSTEM=="hidraw"]] [[ATTRS{idVendor}=="0483"]] [[ATTRS{idProduct}=="5750"]]
                      [[ATTRS{product}=="KESTRANE"]]
                      [[TAG+="uaccess"]])
    string(FIND "${rule_lines}" "${part}" at)
    if(at EQUAL -1)
        problem("the udev rule in lib/udev/rules.d holds ${part}")
    endif()
endforeach()

set(entry "")
if(EXISTS "${root}/share/applications/orvelle.desktop")
    file(STRINGS "${root}/share/applications/orvelle.desktop" entry)
endif()
foreach(line IN ITEMS "Exec=/opt/orvelle/bin/orvelle" "Icon=orvelle")
    if(NOT line IN_LIST entry)
        problem("the desktop entry holds ${line}")
    endif()
endforeach()
if(NOT EXISTS "${root}/share/icons/hicolor/64x64/apps/orvelle.png")
    problem("the icon")
endif()

if(problems)
    message(FATAL_ERROR "The installed tree is not as expected:\n${problems}")
endif()
