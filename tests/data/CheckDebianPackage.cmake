# Makes the Debian package of the build (cpack -G DEB) in a scratch folder and checks what it holds:
# the program under /usr/lib/orvelle, stripped, the command /usr/bin/orvelle, the udev rule where
# udev reads it, the desktop entry and icon, and the packages the program needs as dependencies.
# -DBUILD_DIR=<build tree> -DOUT=<scratch folder>
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND cpack -G DEB -B "${OUT}" --config "${BUILD_DIR}/CPackConfig.cmake"
                WORKING_DIRECTORY "${BUILD_DIR}" RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB packages "${OUT}/*.deb")
list(LENGTH packages count)
if(NOT result EQUAL 0 OR NOT count EQUAL 1)
    message(FATAL_ERROR "cpack -G DEB made ${count} packages (${result}):\n${out}${err}")
endif()
execute_process(COMMAND dpkg-deb --field ${packages} Package Depends OUTPUT_VARIABLE fields)
execute_process(COMMAND dpkg-deb --contents ${packages} OUTPUT_VARIABLE contents)
execute_process(COMMAND dpkg-deb -x ${packages} "${OUT}/root")

set(problems "")
foreach(line IN ITEMS "Package: orvelle")
    string(FIND "${fields}" "${line}" at)
    if(at EQUAL -1)
        string(APPEND problems "  the control field ${line}\n")
    endif()
endforeach()
foreach(dependency IN ITEMS libqt6widgets6 libhidapi-hidraw0 libzip4 qt6-image-formats-plugins qt6-translations-l10n
                            fonts-dejavu-core fonts-wine fonts-comic-neue fonts-liberation2)
    if(NOT fields MATCHES "[:,] ${dependency}[ ,\n]")
        string(APPEND problems "  the dependency ${dependency}\n")
    endif()
endforeach()
foreach(path IN ITEMS "./usr/lib/orvelle/ORVELLE_48" "./usr/bin/orvelle -> ../lib/orvelle/ORVELLE_48"
                      "./usr/lib/orvelle/Data/" "./usr/lib/orvelle/INSTALLED" "./usr/lib/orvelle/language/ENGLISH/ENGLISH.ini"
                      "./usr/lib/udev/rules.d/70-orvelle.rules" "./usr/share/applications/orvelle.desktop"
                      "./usr/share/icons/hicolor/64x64/apps/orvelle.png")
    string(FIND "${contents}" " ${path}\n" at)
    if(at EQUAL -1)
        string(APPEND problems "  ${path}\n")
    endif()
endforeach()
# A stripped program has no symbol table left.
execute_process(COMMAND readelf --section-headers "${OUT}/root/usr/lib/orvelle/ORVELLE_48" OUTPUT_VARIABLE sections)
if(NOT sections MATCHES "\\.text" OR sections MATCHES "\\.symtab")
    string(APPEND problems "  the program stripped of its symbols\n")
endif()
file(STRINGS "${OUT}/root/usr/share/applications/orvelle.desktop" entry)
if(NOT "Exec=/usr/bin/orvelle" IN_LIST entry)
    string(APPEND problems "  the desktop entry starting /usr/bin/orvelle\n")
endif()
if(problems)
    message(FATAL_ERROR "The Debian package lacks:\n${problems}\nDepends:\n${fields}")
endif()
