# The desktop entry and the AppStream metainfo, written from their templates in data/ with the
# translations of the shipped language files (scripts/desktop_files.py), so a translator keeps a
# text in one place. packaging/ installs them from TESSEL_DESKTOP_ENTRY and TESSEL_METAINFO.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(TESSEL_DESKTOP_ENTRY ${CMAKE_BINARY_DIR}/data/scan-tessel.desktop)
set(TESSEL_METAINFO ${CMAKE_BINARY_DIR}/data/org.scantessel.ScanTessel.metainfo.xml)

file(GLOB tessel_language_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/languages/*.language)
function(tessel_translated_file template output)
    set(writer ${CMAKE_SOURCE_DIR}/scripts/desktop_files.py)
    add_custom_command(OUTPUT ${output}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/data
                       COMMAND Python3::Interpreter ${writer} --version ${PROJECT_VERSION}
                               ${template} ${output} ${tessel_language_files}
                       DEPENDS ${writer} ${template} ${tessel_language_files} VERBATIM)
endfunction()
tessel_translated_file(${CMAKE_SOURCE_DIR}/data/scan-tessel.desktop.in ${TESSEL_DESKTOP_ENTRY})
tessel_translated_file(${CMAKE_SOURCE_DIR}/data/org.scantessel.ScanTessel.metainfo.xml ${TESSEL_METAINFO})
add_custom_target(tessel_desktop_files ALL DEPENDS ${TESSEL_DESKTOP_ENTRY} ${TESSEL_METAINFO})
