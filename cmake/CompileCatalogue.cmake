# Checks one catalogue and compiles it: cmake -DPO=... -DPOT=... -DMO=... -P this file.
# msgfmt --check finds the faults of form (a format that differs, a bad header); the build
# also fails when a message is untranslated or fuzzy, or when the template holds a message
# that the catalogue lacks, since a player would meet that text in Czech.
foreach(var PO POT MO MSGFMT MSGCMP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CompileCatalogue.cmake needs -D${var}=...")
  endif()
endforeach()
get_filename_component(name ${PO} NAME)
execute_process(COMMAND ${MSGFMT} --check --statistics -o ${MO} ${PO}
                RESULT_VARIABLE status ERROR_VARIABLE statistics)
string(STRIP "${statistics}" statistics)
if(NOT status EQUAL 0)
  file(REMOVE ${MO})
  message(FATAL_ERROR "${name}: msgfmt --check failed:\n${statistics}")
endif()
if(statistics MATCHES "fuzzy|untranslated")
  file(REMOVE ${MO})
  message(FATAL_ERROR "${name}: every message must be translated and none fuzzy: ${statistics}")
endif()
execute_process(COMMAND ${MSGCMP} ${PO} ${POT} RESULT_VARIABLE status ERROR_VARIABLE missing)
if(NOT status EQUAL 0)
  file(REMOVE ${MO})
  message(FATAL_ERROR "${name}: it lacks messages of the template (tools/po.sh update):\n${missing}")
endif()
message(STATUS "${name}: ${statistics}")
