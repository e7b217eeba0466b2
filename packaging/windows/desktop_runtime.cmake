# What scan-tessel.exe loads, beside it in the package: Qt's DLLs, the platform and style plugins in
# folders of their own (Qt looks for plugins in the program's folder too), MinGW's runtime DLLs
# (Qt's DLLs are built against the shared runtime, so the program cannot link it statically),
# the program's languages and Qt's own translations of them. The DLLs come with their debugging
# information, which CPack strips from the programs only, so the package gets stripped copies.
set(runtime ${generated}/runtime)
file(MAKE_DIRECTORY ${runtime}/platforms ${runtime}/styles)

set(stripped)
# tessel_stripped_copy(SOURCE NAME): SOURCE, stripped, as runtime/NAME.
function(tessel_stripped_copy source name)
    add_custom_command(OUTPUT ${runtime}/${name}
                       COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${runtime}/${name} ${source}
                       DEPENDS ${source} VERBATIM)
    set(stripped ${stripped} ${runtime}/${name} PARENT_SCOPE)
endfunction()

foreach(module Core Gui Widgets)
    tessel_stripped_copy($<TARGET_FILE:Qt6::${module}> Qt6${module}.dll)
endforeach()
tessel_stripped_copy($<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> platforms/qwindows.dll)
tessel_stripped_copy($<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> styles/qwindowsvistastyle.dll)

foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not find MinGW's ${dll}")
    endif()
    get_filename_component(found ${found} REALPATH)
    tessel_stripped_copy(${found} ${dll})
endforeach()
add_custom_target(tessel_windows_runtime ALL DEPENDS ${stripped})

# Qt's texts (the buttons of its dialogs) in the languages the program speaks, from the host's
# Qt of the same version. qt.conf makes Qt look for them in translations/ beside the program.
file(GLOB languages RELATIVE ${CMAKE_SOURCE_DIR}/data/languages ${CMAKE_SOURCE_DIR}/data/languages/*.language)
if(NOT languages)
    message(FATAL_ERROR "no languages in ${CMAKE_SOURCE_DIR}/data/languages")
endif()
set(qt_translations)
foreach(language ${languages})
    string(REPLACE ".language" "" code ${language})
    # Qt has no translation of its own for every language; its texts then stay English.
    if(EXISTS ${TESSEL_QT_TRANSLATIONS}/qtbase_${code}.qm)
        list(APPEND qt_translations ${TESSEL_QT_TRANSLATIONS}/qtbase_${code}.qm)
    endif()
endforeach()
if(NOT qt_translations)
    message(FATAL_ERROR "no qtbase_*.qm in ${TESSEL_QT_TRANSLATIONS} (package qt6-translations-l10n)")
endif()

install(TARGETS scan-tessel RUNTIME DESTINATION . COMPONENT desktop)
install(DIRECTORY ${runtime}/ DESTINATION . COMPONENT desktop)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/qt.conf DESTINATION . COMPONENT desktop)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/languages DESTINATION . COMPONENT desktop)
install(FILES ${qt_translations} DESTINATION translations COMPONENT desktop)
