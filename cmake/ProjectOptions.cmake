# SPDX-License-Identifier: GPL-2.0-or-later
# One interface target carries the language standard, the warnings and the sanitizers for
# every target of the project.
include(GNUInstallDirs)

add_library(cfgwright_options INTERFACE)
target_compile_features(cfgwright_options INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)

if(MSVC)
    target_compile_options(cfgwright_options INTERFACE /W4 /utf-8)
    if(CFGWRIGHT_WERROR)
        target_compile_options(cfgwright_options INTERFACE /WX)
    endif()
else()
    target_compile_options(cfgwright_options INTERFACE -Wall -Wextra)
    if(CFGWRIGHT_WERROR)
        target_compile_options(cfgwright_options INTERFACE -Werror)
    endif()
endif()

if(CFGWRIGHT_SANITIZE)
    target_compile_options(cfgwright_options INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(cfgwright_options INTERFACE -fsanitize=address,undefined)
endif()

if(CFGWRIGHT_FUZZ)
    # Everything the fuzz targets link carries the fuzzer's coverage and the sanitizers.
    target_compile_options(cfgwright_options INTERFACE
        -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
    target_link_options(cfgwright_options INTERFACE -fsanitize=address,undefined)
endif()
