# SPDX-License-Identifier: GPL-2.0-or-later
# What an installation holds besides the programs and the HTTP module (whose rules stand beside
# their targets): the defaults file in the data folder, and on Linux the desktop entry, the
# icon, the AppStream metadata, the manual pages, and the copyright and changelog files that
# Debian wants. `cpack -G DEB` packs the same tree.

# One name for the desktop entry, the icon and the AppStream component.
set(CFGWRIGHT_APP_ID net.vandreth.cfgwright)
# Who answers for the Debian package and signs its changelog.
set(CFGWRIGHT_MAINTAINER "Vandreth <cfgwright-bugs@vandreth.net>")

install(FILES res/skarrow.ini DESTINATION ${CFGWRIGHT_DATA_INSTALL_DIR})

if(UNIX AND NOT APPLE)
    install(FILES res/desktop/${CFGWRIGHT_APP_ID}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    configure_file(res/desktop/${CFGWRIGHT_APP_ID}.metainfo.xml.in
                   ${PROJECT_BINARY_DIR}/${CFGWRIGHT_APP_ID}.metainfo.xml @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/${CFGWRIGHT_APP_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    set(hicolor ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
    install(FILES res/icons/cfgwright.png DESTINATION ${hicolor}/48x48/apps
            RENAME ${CFGWRIGHT_APP_ID}.png)
    install(FILES res/icons/cfgwright-256.png DESTINATION ${hicolor}/256x256/apps
            RENAME ${CFGWRIGHT_APP_ID}.png)

    # Manual pages and the changelog are compressed as Debian wants them: at the highest level,
    # with no file name or time in the header, so that the same text always gives the same bytes.
    set(compressed)
    function(cfgwright_gzip file)
        add_custom_command(OUTPUT ${file}.gz
            COMMAND gzip -9nc ${file} > ${file}.gz
            DEPENDS ${file}
            VERBATIM)
        set(compressed ${compressed} ${file}.gz PARENT_SCOPE)
    endfunction()

    foreach(page IN ITEMS cfgwright.1 cfgwright-cli.1)
        configure_file(res/man/${page}.in ${PROJECT_BINARY_DIR}/man/${page} @ONLY)
        cfgwright_gzip(${PROJECT_BINARY_DIR}/man/${page})
        install(FILES ${PROJECT_BINARY_DIR}/man/${page}.gz
                DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endforeach()

    # The changelog in Debian's format, from the release notes in CHANGELOG.md; it refuses to
    # build a version that has no notes there.
    set(changelog ${PROJECT_BINARY_DIR}/doc/changelog)
    add_custom_command(OUTPUT ${changelog}
        COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/debian_changelog.sh
                ${PROJECT_SOURCE_DIR}/CHANGELOG.md cfgwright ${PROJECT_VERSION}
                ${CFGWRIGHT_RELEASE_DATE} "${CFGWRIGHT_MAINTAINER}" > ${changelog}.new
        COMMAND ${CMAKE_COMMAND} -E rename ${changelog}.new ${changelog}
        DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/cmake/debian_changelog.sh
        VERBATIM)
    cfgwright_gzip(${changelog})
    add_custom_target(cfgwright_docs ALL DEPENDS ${compressed})
    set(docdir ${CMAKE_INSTALL_DATADIR}/doc/cfgwright)
    install(FILES res/debian/copyright ${changelog}.gz DESTINATION ${docdir})
endif()

set(CPACK_PACKAGE_NAME cfgwright)
set(CPACK_PACKAGE_VENDOR Vandreth)
set(CPACK_PACKAGE_CONTACT "${CFGWRIGHT_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Debian shows the long description as it is written: lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION [[
Cfgwright edits the server variables of Quake II game servers that run the
Skarrow mod on fifteen tabbed pages, and saves them as a Quake II console
script. The command-line tool cfgwright-cli shows, writes and checks the same
scripts on headless servers.]])
set(CPACK_PACKAGE_HOMEPAGE_URL https://www.vandreth.net/cfgwright/)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION admin)
if(CFGWRIGHT_GUI AND NOT WIN32)
    # The package's dependencies, found when cpack runs (see the file for why not by CPack).
    file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/CPackDebianDepends.cmake
         INPUT ${PROJECT_SOURCE_DIR}/cmake/CPackDebianDepends.cmake.in)
    set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackDebianDepends.cmake)
endif()
include(CPack)
