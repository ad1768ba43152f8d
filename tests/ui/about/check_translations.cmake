# Fails when a translation is behind the sources: lupdate, run on a copy, would add a text not yet
# translated or drop one no longer used. Run with -DLUPDATE=… -DSOURCES=… -DINCLUDE=… -DTRANSLATIONS=…
# -DWORK=… (a scratch folder).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(GLOB translations ${TRANSLATIONS}/*.ts)
foreach(translation ${translations})
  get_filename_component(name ${translation} NAME)
  file(COPY_FILE ${translation} ${WORK}/${name})
  execute_process(COMMAND ${LUPDATE} -silent -locations none -no-obsolete -extensions cpp,h -I ${INCLUDE}
                          ${SOURCES} -ts ${WORK}/${name}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "lupdate failed on ${name}")
  endif()
  file(READ ${translation} tracked)
  file(READ ${WORK}/${name} updated)
  if(NOT tracked STREQUAL updated)
    execute_process(COMMAND diff -u ${translation} ${WORK}/${name})
    message(FATAL_ERROR "${name} is not in step with the sources: run the glyfana_lupdate target "
                        "and translate what it adds")
  endif()
  if(updated MATCHES "type=\"unfinished\"")
    message(FATAL_ERROR "${name} holds texts not yet translated")
  endif()
endforeach()
