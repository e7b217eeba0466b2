# The Windows build (MinGW-w64, cross or native): the widget-free layers and tessel.exe, with the
# Windows side of platform/; with Qt for Windows also the desktop program and its tests.

# CLI11, nlohmann-json and toml++ are header-only. Cross-built from Linux, the build uses the host's
# copies of their headers, through a folder that holds only them, so no other host header reaches
# the compiler. On Windows itself they come from a package manager (vcpkg: cli11, nlohmann-json,
# tomlplusplus), found through CMAKE_PREFIX_PATH or the vcpkg toolchain.
add_library(tessel_header_only INTERFACE)
if(CMAKE_CROSSCOMPILING)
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
    target_include_directories(tessel_header_only SYSTEM INTERFACE ${header_only})
    add_library(CLI11::CLI11 ALIAS tessel_header_only)
    add_library(nlohmann_json::nlohmann_json ALIAS tessel_header_only)
else()
    find_package(CLI11 CONFIG REQUIRED)
    find_package(nlohmann_json 3 REQUIRED)
    find_path(TESSEL_TOMLPLUSPLUS_INCLUDE toml++/toml.h REQUIRED)
    target_include_directories(tessel_header_only SYSTEM INTERFACE ${TESSEL_TOMLPLUSPLUS_INCLUDE})
endif()

# Windows 7 and later: the calls of the platform layer are all there.
add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601 UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)

# The desktop program needs Qt 6 for Windows: cross-built from Linux by scripts/windows-qt.sh, whose
# prefix scripts/windows-build.sh passes as TESSEL_QT_PREFIX; on Windows a Qt kit of its own
# (docs/windows.md, the windows-msvc and windows-mingw presets).
set(TESSEL_QT_PREFIX "" CACHE PATH "Qt for Windows, cross-built (scripts/windows-qt.sh)")
option(TESSEL_WINDOWS_DESKTOP "Also build scan-tessel.exe (needs Qt 6 for Windows)" OFF)
if(TESSEL_WINDOWS_DESKTOP)
    find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)
    set(CMAKE_AUTOMOC ON)
    # Qt's own translations, for the package and the tests: the host's files, the same for every
    # system (the cross-built Qt has none of its own).
    set(TESSEL_QT_TRANSLATIONS /usr/share/qt6/translations CACHE PATH "Where Qt's translations (qtbase_*.qm) are")
endif()

# The program's icon, compiled into the executable as a resource (windres with MinGW, rc with MSVC).
enable_language(RC)
function(tessel_program_icon target)
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/data/icons/scan-tessel.rc)
    # The resource compiler looks for the icon file named in the .rc along its include folders.
    target_include_directories(${target} PRIVATE $<$<COMPILE_LANGUAGE:RC>:${CMAKE_SOURCE_DIR}/data/icons>)
endfunction()

add_subdirectory(platform)
add_subdirectory(net)
add_subdirectory(core)
add_subdirectory(cli)
tessel_program_icon(tessel)
if(TESSEL_WINDOWS_DESKTOP)
    add_subdirectory(gui)
    add_subdirectory(discovery)
    add_subdirectory(access)
    add_subdirectory(console)
    add_subdirectory(app)
    add_executable(scan-tessel WIN32 app/main.cpp)
    target_link_libraries(scan-tessel PRIVATE tessel_app)
    tessel_program_icon(scan-tessel)
    add_custom_command(TARGET scan-tessel POST_BUILD
                       COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data/languages
                               $<TARGET_FILE_DIR:scan-tessel>/languages)
endif()

# Nothing beside Windows' own DLLs: with MinGW the C++ runtime and the thread library are linked
# in (MSVC's runtime is Windows' own Universal CRT and its redistributable).
if(MINGW)
    target_link_options(tessel PRIVATE -static -static-libgcc -static-libstdc++)
endif()

# The tests and the packages are made by the cross build, where Wine runs the tests and Debian's
# tools write the packages (scripts/windows-test.sh, scripts/package.sh).
if(CMAKE_CROSSCOMPILING)
    include(CTest)
    if(BUILD_TESTING)
        add_subdirectory(tests/windows)
    endif()
    add_subdirectory(packaging/windows)
endif()
