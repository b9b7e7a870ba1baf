# Installs the build tree into a fresh DESTDIR with the prefix /usr and checks that every
# file of the desktop program is in its standard place, the programs executable.
# Usage: cmake -DBINARY_DIR=... -DDESTDIR=... -P installcheck.cmake
file(REMOVE_RECURSE ${DESTDIR})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${DESTDIR} ${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix /usr
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(missing 0)
foreach(program kestrova-viewer kestrova-tool kestrova-open)
  execute_process(COMMAND test -f ${DESTDIR}/usr/bin/${program} -a -x ${DESTDIR}/usr/bin/${program} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(SEND_ERROR "not installed as a program: usr/bin/${program}")
    set(missing 1)
  endif()
endforeach()
foreach(data applications/kestrova-viewer.desktop icons/hicolor/scalable/apps/kestrova-viewer.svg
    mime/packages/kestrova-viewer.xml)
  if(NOT EXISTS ${DESTDIR}/usr/share/${data})
    message(SEND_ERROR "not installed: usr/share/${data}")
    set(missing 1)
  endif()
endforeach()
if(missing)
  return()
endif()

# The desktop file names the launcher and the icon that were installed.
file(STRINGS ${DESTDIR}/usr/share/applications/kestrova-viewer.desktop exec REGEX "^Exec=")
file(STRINGS ${DESTDIR}/usr/share/applications/kestrova-viewer.desktop icon REGEX "^Icon=")
if(NOT exec STREQUAL "Exec=kestrova-open %F" OR NOT icon STREQUAL "Icon=kestrova-viewer")
  message(SEND_ERROR "the desktop file runs '${exec}' with '${icon}'")
endif()
# The MIME package is one that the desktop's database accepts.
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_DIRS=${DESTDIR}/usr/share
  update-mime-database ${DESTDIR}/usr/share/mime RESULT_VARIABLE status
  ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR errors MATCHES "[A-Za-z]")
  message(SEND_ERROR "update-mime-database refused the MIME package: ${errors}")
endif()
if(NOT EXISTS ${DESTDIR}/usr/share/mime/text/x-kestrova-track.xml)
  message(SEND_ERROR "update-mime-database made no entry for text/x-kestrova-track")
endif()
message(STATUS "installed into ${DESTDIR}")
