# `cpack -G DEB` in a Release build folder makes zentorra_<version>_amd64.deb; installed with
# `apt install ./zentorra_<version>_amd64.deb`, apt brings in the libraries and fonts it needs.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zentorra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Zentorra developers")
set(CPACK_PACKAGE_CONTACT "The Zentorra developers <zentorra@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reinforcement design of concrete members of hydraulic structures")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/zentorra/zentorra)
# The libraries linked (Qt, libqpdf for the books' bookmarks) are named by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows are drawn in the two Chinese faces; Qt's own translations give its standard buttons
# and dialogs in the desktop's language.
# The sans-serif face is the one of menus, dialogs and message boxes; the sheets are set in Noto CJK
# with DejaVu for Latin.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, fonts-dejavu-core, fonts-arphic-uming, fonts-arphic-ukai, fonts-wqy-microhei, qt6-translations-l10n")
# Checked when cpack runs: without dpkg-shlibdeps the package would name no library it needs.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/PackageCheck.cmake)
set(CPACK_PACKAGE_DESCRIPTION
    "Zentorra is a desktop calculator for the flexural and shear reinforcement of
reinforced-concrete members of hydraulic structures, to the hydraulic concrete
design code SL/T 191-96: one-way slabs, rectangular beams, T-beams and
inclined sections. The command zentorra-batch runs the same calculations over
a CSV table of members.")

if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  include(CPack)
  return()
endif()

# Debian's copyright and changelog files, next to the licence.
set(ZENTORRA_DEBIAN_DOC ${PROJECT_BINARY_DIR}/packaging/debian)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/copyright.in ${ZENTORRA_DEBIAN_DOC}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in ${ZENTORRA_DEBIAN_DOC}/changelog @ONLY)
if(ZENTORRA_GZIP)
  add_custom_command(
    OUTPUT ${ZENTORRA_DEBIAN_DOC}/changelog.gz
    COMMAND ${ZENTORRA_GZIP} -9nfk ${ZENTORRA_DEBIAN_DOC}/changelog
    DEPENDS ${ZENTORRA_DEBIAN_DOC}/changelog)
  add_custom_target(zentorra_debian_doc ALL DEPENDS ${ZENTORRA_DEBIAN_DOC}/changelog.gz)
  install(FILES ${ZENTORRA_DEBIAN_DOC}/copyright ${ZENTORRA_DEBIAN_DOC}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zentorra)
else()
  install(FILES ${ZENTORRA_DEBIAN_DOC}/copyright ${ZENTORRA_DEBIAN_DOC}/changelog
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zentorra)
endif()

include(CPack)
