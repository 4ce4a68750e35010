# Makes the Debian package of the build (cpack -G DEB) in a scratch folder and checks what it holds:
# the program under /usr/lib/orvelle, stripped, the command /usr/bin/orvelle, the udev rule where
# udev reads it, the desktop entry and icon, the packages the program needs as dependencies, and
# what a packager looks for: a long description, the copyright file and the changelog of this version.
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
execute_process(COMMAND dpkg-deb --field ${packages} Package Version Depends OUTPUT_VARIABLE fields)
execute_process(COMMAND dpkg-deb --field ${packages} Description OUTPUT_VARIABLE description)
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
                      "./usr/share/icons/hicolor/64x64/apps/orvelle.png" "./usr/share/doc/orvelle/copyright"
                      "./usr/share/doc/orvelle/changelog.Debian.gz")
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
# The summary line, then a paragraph of its own.
if(NOT description MATCHES "^[^\n]+\n [^\n]*[A-Za-z][^\n]*\n [^\n]*[A-Za-z]")
    string(APPEND problems "  a long description (got: ${description})\n")
endif()
set(doc "${OUT}/root/usr/share/doc/orvelle")
if(EXISTS "${doc}/copyright")
    file(STRINGS "${doc}/copyright" copyright)
    list(GET copyright 0 format)
    if(NOT format STREQUAL "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
       OR NOT "Files: *" IN_LIST copyright)
        string(APPEND problems "  the copyright file in the machine-readable format\n")
    endif()
endif()
if(EXISTS "${doc}/changelog.Debian.gz")
    # Compressed with gzip -9n: no file name and no time in the header, the best compression.
    file(READ "${doc}/changelog.Debian.gz" header LIMIT 10 HEX)
    execute_process(COMMAND gzip -dc "${doc}/changelog.Debian.gz" OUTPUT_VARIABLE changelog RESULT_VARIABLE unzipped)
    string(REGEX MATCH "^orvelle \\(([^)]+)\\)" top "${changelog}")
    string(REGEX MATCH "Version: ([^\n]+)" version_field "${fields}")
    set(version "${CMAKE_MATCH_1}")
    if(NOT header STREQUAL "1f8b0800000000000203" OR NOT unzipped EQUAL 0)
        string(APPEND problems "  the changelog compressed as gzip -9n does (header ${header})\n")
    endif()
    if(NOT top STREQUAL "orvelle (${version})")
        string(APPEND problems "  the changelog's latest entry for version ${version} (it begins: '${top}')\n")
    endif()
endif()
if(problems)
    message(FATAL_ERROR "The Debian package lacks:\n${problems}\nDepends:\n${fields}")
endif()
