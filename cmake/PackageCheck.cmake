# Read by cpack before it makes a package. A .deb made without dpkg-shlibdeps would name none of
# the Qt libraries it links and install on a machine where it cannot start: stop instead.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_DEBIAN_PACKAGE_SHLIBDEPS)
  find_program(ZENTORRA_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(NOT ZENTORRA_DPKG_SHLIBDEPS)
    message(FATAL_ERROR "dpkg-shlibdeps is missing, so the package could not name the libraries it needs. "
                        "Install it (apt-get install dpkg-dev, or scripts/setup.sh) and run cpack again.")
  endif()
endif()
