# SPDX-License-Identifier: GPL-2.0-or-later
# The release archive for Windows: the programs, their defaults beside them, and the licence;
# and the setup program that installs the same files (packaging/cfgwright.nsi).
set(release cfgwright-${PROJECT_VERSION}-windows-${CMAKE_SYSTEM_PROCESSOR})
set(archive ${PROJECT_BINARY_DIR}/${release}.zip)
set(programs cfgwright-cli)
if(TARGET cfgwright)
    list(APPEND programs cfgwright)
endif()
set(copy_steps)
set(strip_steps)
foreach(program IN LISTS programs)
    list(APPEND copy_steps COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${program}> ${release})
    # The programs without their debugging information, where the toolchain has a strip.
    if(CMAKE_STRIP)
        list(APPEND strip_steps COMMAND ${CMAKE_STRIP} ${release}/$<TARGET_FILE_NAME:${program}>)
    endif()
endforeach()
add_custom_command(OUTPUT ${archive}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${release}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${release}
    ${copy_steps}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/res/skarrow.ini
            ${PROJECT_SOURCE_DIR}/COPYING ${release}
    ${strip_steps}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${archive} --format=zip -- ${release}
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    DEPENDS ${programs} ${PROJECT_SOURCE_DIR}/res/skarrow.ini ${PROJECT_SOURCE_DIR}/COPYING
    VERBATIM)
add_custom_target(cfgwright_windows_archive ALL DEPENDS ${archive})

# Debian's nsis (makensis) builds the setup program from the archive's folder.
find_program(CFGWRIGHT_MAKENSIS makensis)
if(CFGWRIGHT_MAKENSIS AND TARGET cfgwright)
    set(CFGWRIGHT_SETUP ${PROJECT_BINARY_DIR}/${release}-setup.exe)
    set(script ${PROJECT_SOURCE_DIR}/packaging/cfgwright.nsi)
    set(icon ${PROJECT_SOURCE_DIR}/res/icons/cfgwright.ico)
    add_custom_command(OUTPUT ${CFGWRIGHT_SETUP}
        COMMAND ${CFGWRIGHT_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION}
                -DFILES=${PROJECT_BINARY_DIR}/${release} -DICON=${icon}
                -DOUTFILE=${CFGWRIGHT_SETUP} ${script}
        DEPENDS ${archive} ${script} ${icon}
        VERBATIM)
    add_custom_target(cfgwright_windows_setup ALL DEPENDS ${CFGWRIGHT_SETUP})
endif()
