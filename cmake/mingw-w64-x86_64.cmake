# SPDX-License-Identifier: GPL-2.0-or-later
# Cross-builds for 64-bit Windows with Debian's MinGW-w64 compiler (g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The programs are linked statically, so a built .exe runs without the compiler's DLLs, and
# the tests run under Wine (scripts/wine-run.sh) with a Wine prefix inside the build folder.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet})
# The static Qt for Windows that scripts/build-windows-qt.sh builds, for the desktop program;
# its tools (moc, rcc, uic) are the host's, in QT_HOST_PATH.
if(CFGWRIGHT_WINDOWS_QT)
    list(APPEND CMAKE_FIND_ROOT_PATH ${CFGWRIGHT_WINDOWS_QT})
    set(QT_HOST_PATH /usr CACHE PATH "The host's Qt, whose tools build for Windows")
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH
        "The CMake packages of the host's Qt")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Sections lie on page boundaries in the file as in memory, so that Wine maps an executable
# instead of reading it whole: with the debugging information of a RelWithDebInfo build inside,
# cfgwright.exe otherwise took 80 MB more memory and 40 ms longer to show its window.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--file-alignment,4096")

set(CMAKE_CROSSCOMPILING_EMULATOR sh ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh
    ${CMAKE_BINARY_DIR}/wine-prefix)
