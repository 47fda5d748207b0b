# What an installation holds besides the programs and the HTTP module (whose rules stand beside
# their targets): the defaults file in the data folder, and on Linux the desktop entry, the
# icon, the AppStream metadata and the manual pages. `cpack -G DEB` packs the same tree.

# One name for the desktop entry, the icon and the AppStream component.
set(CFGWRIGHT_APP_ID net.vandreth.cfgwright)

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
    foreach(page IN ITEMS cfgwright.1 cfgwright-cli.1)
        configure_file(res/man/${page}.in ${PROJECT_BINARY_DIR}/man/${page} @ONLY)
        install(FILES ${PROJECT_BINARY_DIR}/man/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endforeach()
endif()

set(CPACK_PACKAGE_NAME cfgwright)
set(CPACK_PACKAGE_VENDOR Vandreth)
set(CPACK_PACKAGE_CONTACT "Vandreth <cfgwright-bugs@vandreth.net>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Cfgwright edits the server variables of Quake II game servers that run the Skarrow mod on \
fifteen tabbed pages and saves them as a Quake II console script. The command-line tool \
cfgwright-cli shows and writes the same scripts on headless servers.")
set(CPACK_PACKAGE_HOMEPAGE_URL https://www.vandreth.net/cfgwright/)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
