# Tests of px-sandbox; included from tests/CMakeLists.txt.
px_add_test(NAME sandbox_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sandbox_test.cpp
  LIBS px_testsupport PkgConfig::CPPHTTPLIB Threads::Threads nlohmann_json::nlohmann_json EXPAT::EXPAT)
