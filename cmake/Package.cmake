# The Debian package: cpack -G DEB in the built build folder (or the target
# "deb" below) makes px_<version>_amd64.deb from the install rules of
# cmake/Install.cmake.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME px)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "px developers")
set(CPACK_PACKAGE_CONTACT "px developers <px-devel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "command-line client for Plexaro deployment-automation servers")
set(CPACK_PACKAGE_DESCRIPTION
    "px opens a session with a Plexaro server, lists its servers, installations,\n\
projects, targets and job plans as text tables, deploys a package of a\n\
project to a target and starts job plans. The package also holds\n\
px-sandbox, a stand-in server on 127.0.0.1 for trying px, the manual page\n\
and completion scripts for bash, zsh and fish.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)   # px_<version>_<architecture>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# Dependencies on the shared libraries the programs link come from
# dpkg-shlibdeps, which reads them from the binaries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# px loads libcurl.so.4 with dlopen at its first request, and ICU's common
# library at the first text that is not ASCII, so no binary names them and
# dpkg-shlibdeps cannot find them: the packages that ship them are named
# here, and cpack adds the dependencies found above.
string(REGEX MATCH "^[0-9]+" PX_ICU_MAJOR "${ICU_VERSION}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4, libicu${PX_ICU_MAJOR}")
# HTTPS servers are verified against the system's certificates; the shells'
# completion frameworks only matter to those who use them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ca-certificates")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion")

include(CPack)

# cmake --build <dir> --target deb: builds what the package holds, then packs
# it into <dir>/px_<version>_<architecture>.deb.
add_custom_target(deb
  COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Making the Debian package"
  VERBATIM)
add_dependencies(deb installable)
