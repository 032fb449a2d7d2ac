# The px-sandbox starter for tests; included from tests/CMakeLists.txt.
target_sources(px_testsupport PRIVATE ${CMAKE_CURRENT_LIST_DIR}/sandbox.cpp)
target_compile_definitions(px_testsupport PRIVATE PX_SANDBOX_BINARY="$<TARGET_FILE:px-sandbox>")
# Every test that can start the sandbox needs it built.
add_dependencies(px_testsupport px-sandbox)
