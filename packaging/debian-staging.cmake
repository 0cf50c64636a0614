# Run by CPack on the staged files of the Debian package, before it packs them:
# what Debian's helpers would do (dh_installchangelogs, dh_compress), since
# CPack does not. gzip -n keeps no time stamp, so the package is reproducible.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT IS_DIRECTORY "${usr}/${CPACK_RUMITAKU_DOCDIR}")
  message(FATAL_ERROR "no ${CPACK_RUMITAKU_DOCDIR} in the staged package under ${usr}")
endif()

file(COPY_FILE "${CPACK_RUMITAKU_CHANGELOG}" "${usr}/${CPACK_RUMITAKU_DOCDIR}/changelog")
file(GLOB_RECURSE pages "${usr}/${CPACK_RUMITAKU_MANDIR}/*")
foreach(file IN LISTS pages ITEMS "${usr}/${CPACK_RUMITAKU_DOCDIR}/changelog")
  execute_process(COMMAND gzip -9nf "${file}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
