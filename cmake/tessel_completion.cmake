# Makes a shell's completion of tessel from its template: the command tree that TREE_PROGRAM
# prints takes the place of @TESSEL_COMMAND_TREE@, inside single quotes.
#
#   cmake -DTREE_PROGRAM=... -DTEMPLATE=... -DOUTPUT=... -P tessel_completion.cmake
execute_process(COMMAND ${TREE_PROGRAM} OUTPUT_VARIABLE TESSEL_COMMAND_TREE RESULT_VARIABLE status
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TREE_PROGRAM} failed: ${status}")
endif()
if(TESSEL_COMMAND_TREE MATCHES "['\\\\]")
    message(FATAL_ERROR "the command tree has a quote or a backslash, which its templates cannot hold")
endif()
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
