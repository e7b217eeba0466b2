# The Windows build (MinGW-w64, cross or native): the widget-free layers and tessel.exe, with the
# Windows side of platform/. The desktop program's Qt parts are not built here (docs/windows.md).

# CLI11, nlohmann-json and toml++ are header-only: the build uses the host's copies of their
# headers, through a folder that holds only them, so no other host header reaches the compiler.
set(TESSEL_HEADER_ONLY_ROOT "/usr/include" CACHE PATH "Where the header-only libraries' folders are")
set(header_only ${CMAKE_BINARY_DIR}/header-only)
foreach(folder CLI nlohmann toml++)
    if(NOT EXISTS ${TESSEL_HEADER_ONLY_ROOT}/${folder})
        message(FATAL_ERROR "${TESSEL_HEADER_ONLY_ROOT}/${folder} is missing: install the header-only "
                            "libraries (scripts/setup.sh) or set TESSEL_HEADER_ONLY_ROOT")
    endif()
    file(MAKE_DIRECTORY ${header_only})
    file(CREATE_LINK ${TESSEL_HEADER_ONLY_ROOT}/${folder} ${header_only}/${folder} SYMBOLIC)
endforeach()
add_library(tessel_header_only INTERFACE)
target_include_directories(tessel_header_only SYSTEM INTERFACE ${header_only})
add_library(CLI11::CLI11 ALIAS tessel_header_only)
add_library(nlohmann_json::nlohmann_json ALIAS tessel_header_only)

# Windows 7 and later: the calls of the platform layer are all there.
add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601 UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)

add_subdirectory(platform)
add_subdirectory(net)
add_subdirectory(core)
add_subdirectory(cli)

# Nothing beside Windows' own DLLs: with MinGW the C++ runtime and the thread library are linked
# in (MSVC's runtime is Windows' own Universal CRT and its redistributable).
if(MINGW)
    target_link_options(tessel PRIVATE -static -static-libgcc -static-libstdc++)
endif()

include(CTest)
if(BUILD_TESTING)
    add_subdirectory(tests/windows)
endif()

add_subdirectory(packaging/windows)
