# Install rules: px and px-sandbox in bin/, the manual page px(1), and the
# completion scripts where bash-completion, zsh and fish look by themselves,
# so that an installed px completes without any set-up.
include(GNUInstallDirs)

# Installing (and cpack) takes what is built and builds nothing itself; the
# default would first build every target of the tree, tests and benchmarks
# included. Build before installing, or use the target "deb"
# (cmake/Package.cmake), which builds what the package holds and packs it.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

add_subdirectory(${CMAKE_SOURCE_DIR}/man ${CMAKE_BINARY_DIR}/man)

# Folders below the prefix that the shells search. zsh differs between
# distributions: Debian's searches share/zsh/vendor-completions, others
# share/zsh/site-functions.
set(PX_BASH_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
    CACHE STRING "Folder (below the prefix) for the bash completion script")
set(PX_ZSH_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions
    CACHE STRING "Folder (below the prefix) for the zsh completion script")
set(PX_FISH_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d
    CACHE STRING "Folder (below the prefix) for the fish completion script")

# The scripts are what the built px writes for `px completion SHELL`, under
# the file name each shell expects.
set(completion_dir ${CMAKE_BINARY_DIR}/completions)
set(completion_files)
foreach(entry "bash|px|${PX_BASH_COMPLETION_DIR}" "zsh|_px|${PX_ZSH_COMPLETION_DIR}"
              "fish|px.fish|${PX_FISH_COMPLETION_DIR}")
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 shell)
  list(GET entry 1 name)
  list(GET entry 2 destination)
  set(output ${completion_dir}/${shell}/${name})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${completion_dir}/${shell}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:px> "-DARGS=completion;${shell}"
            -DOUTPUT=${output} -P ${CMAKE_SOURCE_DIR}/cmake/run_to_file.cmake
    DEPENDS px ${CMAKE_SOURCE_DIR}/cmake/run_to_file.cmake
    COMMENT "Generating the ${shell} completion script"
    VERBATIM)
  list(APPEND completion_files ${output})
  install(FILES ${output} DESTINATION ${destination})
endforeach()
add_custom_target(px_completions ALL DEPENDS ${completion_files})

install(TARGETS px px-sandbox RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
get_property(manpage TARGET px_manpage PROPERTY PX_OUTPUT)
install(FILES ${manpage} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
