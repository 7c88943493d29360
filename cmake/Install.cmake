# Installs the two programs and what a desktop expects of a program: desktop entry, icons in the
# hicolor theme, AppStream metainfo, man pages, the licence, the README and the manual. Paths follow GNUInstallDirs, so
# `cmake --install build --prefix /usr` lays out a Debian package and a plain prefix alike.

include(GNUInstallDirs)

# The id names the desktop entry, the metainfo and the icon, and is the program's desktop file name.
set(ZENTORRA_APP_ID io.github.zentorra.Zentorra)
set(ZENTORRA_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)
set(ZENTORRA_ICON_SIZES 16 22 24 32 48 64 128 256)

# The version and the id reach the code through one generated header.
configure_file(${PROJECT_SOURCE_DIR}/cmake/version.h.in ${PROJECT_BINARY_DIR}/generated/version.h @ONLY)
foreach(core zentorra_core zentorra_core_fuzz)
  if(TARGET ${core})
    target_include_directories(${core} PUBLIC ${PROJECT_BINARY_DIR}/generated)
  endif()
endforeach()

# The window icon when the program runs from the build tree, where the theme does not know it.
set(icon_files)
foreach(size ${ZENTORRA_ICON_SIZES})
  list(APPEND icon_files ${ZENTORRA_PACKAGING}/icons/${ZENTORRA_APP_ID}-${size}.png)
endforeach()
foreach(target zentorra startup_bench desktop_tests)
  if(TARGET ${target})
    qt_add_resources(${target} ${target}_icons PREFIX /icons BASE ${ZENTORRA_PACKAGING}/icons FILES ${icon_files})
  endif()
endforeach()

install(TARGETS zentorra-batch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET zentorra)
  install(TARGETS zentorra RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The manual, also where the program looks for it in a build folder (bin/../share/doc/zentorra).
set(ZENTORRA_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/zentorra)
configure_file(${PROJECT_SOURCE_DIR}/docs/manual.html ${PROJECT_BINARY_DIR}/share/doc/zentorra/manual.html COPYONLY)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/manual.html
        DESTINATION ${ZENTORRA_DOCDIR})

# Desktop entries, themed icons, metainfo and man pages are what Linux desktops and man readers
# look for; Windows has none of them.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

if(TARGET zentorra)
  install(FILES ${ZENTORRA_PACKAGING}/${ZENTORRA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  configure_file(${ZENTORRA_PACKAGING}/${ZENTORRA_APP_ID}.metainfo.xml.in
                 ${PROJECT_BINARY_DIR}/packaging/${ZENTORRA_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/${ZENTORRA_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${ZENTORRA_PACKAGING}/icons/${ZENTORRA_APP_ID}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size ${ZENTORRA_ICON_SIZES})
    install(FILES ${ZENTORRA_PACKAGING}/icons/${ZENTORRA_APP_ID}-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${ZENTORRA_APP_ID}.png)
  endforeach()
endif()

# Man pages carry the version, and Debian wants them compressed reproducibly (gzip -n); without
# gzip they are installed as they are.
find_program(ZENTORRA_GZIP gzip)
set(man_pages zentorra-batch)
if(TARGET zentorra)
  list(PREPEND man_pages zentorra)
endif()
set(man_outputs)
foreach(page ${man_pages})
  set(source ${PROJECT_BINARY_DIR}/packaging/man/${page}.1)
  configure_file(${ZENTORRA_PACKAGING}/man/${page}.1.in ${source} @ONLY)
  if(ZENTORRA_GZIP)
    add_custom_command(
      OUTPUT ${source}.gz
      COMMAND ${ZENTORRA_GZIP} -9nfk ${source}
      DEPENDS ${source}
      COMMENT "Compressing ${page}(1)")
    list(APPEND man_outputs ${source}.gz)
    install(FILES ${source}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  else()
    install(FILES ${source} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()
if(man_outputs)
  add_custom_target(zentorra_man ALL DEPENDS ${man_outputs})
endif()
