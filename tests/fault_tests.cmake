# End-to-end tests of px under faults, bad input, and the secrets check;
# included from tests/CMakeLists.txt.
add_library(px_faultsupport STATIC
  ${CMAKE_CURRENT_LIST_DIR}/support/raw_server.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/px_run.cpp)
target_link_libraries(px_faultsupport PUBLIC px_testsupport)

px_add_test(NAME fault_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fault_test.cpp
  LIBS px_faultsupport)
px_add_test(NAME bad_input_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bad_input_test.cpp
  LIBS px_faultsupport)
px_add_test(NAME secrets_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/secrets_test.cpp
  LIBS px_testsupport)
px_add_test(NAME transport_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/transport_test.cpp
  LIBS px_faultsupport)
px_add_test(NAME credentials_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/credentials_test.cpp
  LIBS px_faultsupport nlohmann_json::nlohmann_json)
# px in a pipeline: login files chosen by the environment, sessions held in
# it, the time limit of each exchange, the version.
px_add_test(NAME pipeline_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pipeline_test.cpp
  LIBS px_faultsupport)
target_compile_definitions(pipeline_test PRIVATE PX_VERSION="${PROJECT_VERSION}")
# Time limits against a name server that never answers (root only: a
# network and mount namespace of the test's own).
px_add_test(NAME resolver_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/resolver_test.cpp
  LIBS px_faultsupport)
