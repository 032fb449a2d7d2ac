# Tests of the install rules, the Debian package, the manual page and the
# completion scripts of the real px; included from tests/CMakeLists.txt.
px_add_test(NAME install_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/install_test.cpp
  LIBS px_testsupport)
if(TARGET install_test)
  target_compile_definitions(install_test PRIVATE
    PX_BUILD_DIR="${CMAKE_BINARY_DIR}"
    PX_VERSION="${PROJECT_VERSION}"
    PX_CPACK="${CMAKE_CPACK_COMMAND}"
    PX_CMAKE="${CMAKE_COMMAND}"
    PX_STATIC_RUNTIME=$<BOOL:${PX_STATIC_RUNTIME}>
    PX_MANPAGE="$<TARGET_PROPERTY:px_manpage,PX_OUTPUT>")
  # Everything the package holds is built before the tests run.
  add_dependencies(install_test installable)
endif()
