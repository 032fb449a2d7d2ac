# The shell completion scripts of the command-line framework; included by the
# cli CMakeLists after it has declared px_cli.
target_sources(px_cli PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/completion_script.cpp
  ${CMAKE_CURRENT_LIST_DIR}/completion_bash.cpp
  ${CMAKE_CURRENT_LIST_DIR}/completion_zsh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/completion_fish.cpp
  ${CMAKE_CURRENT_LIST_DIR}/completion_powershell.cpp
)
