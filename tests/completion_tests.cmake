# The completion scripts driven by real shells; included by the tests
# CMakeLists. The fixtures (fake program, shell drivers) are in completion/.
px_add_test(NAME completion_shell_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/completion_shell_test.cpp
  LIBS px_cli px_testsupport nlohmann_json::nlohmann_json)
if(TARGET completion_shell_test)
  target_compile_definitions(completion_shell_test PRIVATE
    PX_COMPLETION_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/completion")
endif()
