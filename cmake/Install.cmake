# Install rules: px and px-sandbox in bin/, the manual page px(1), the
# copyright file, and the completion scripts where bash-completion, zsh and
# fish look by themselves, so that an installed px completes without any
# set-up.
include(GNUInstallDirs)

# Installing (and cpack) takes what is built and builds nothing itself; the
# default would first build every target of the tree, tests and benchmarks
# included. Build the target "installable" (or all) before installing, or use
# the target "deb" (cmake/Package.cmake), which builds it and packs it.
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

# The manual page is installed compressed, as man reads it and as Debian
# wants it; -n leaves out the name and time, so that the same page gives
# the same bytes.
find_program(PX_GZIP gzip REQUIRED)
get_property(manpage TARGET px_manpage PROPERTY PX_OUTPUT)
set(manpage_gz ${manpage}.gz)
add_custom_command(
  OUTPUT ${manpage_gz}
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=${PX_GZIP} "-DARGS=-9n;-c;${manpage}" -DOUTPUT=${manpage_gz}
          -P ${CMAKE_SOURCE_DIR}/cmake/run_to_file.cmake
  DEPENDS ${manpage} px_manpage ${CMAKE_SOURCE_DIR}/cmake/run_to_file.cmake
  COMMENT "Compressing the manual page"
  VERBATIM)
add_custom_target(px_manpage_gz ALL DEPENDS ${manpage_gz})
install(FILES ${manpage_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Who holds the rights to what is installed, where Debian looks for it.
install(FILES ${CMAKE_SOURCE_DIR}/cmake/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Everything the install rules above take from the build folder.
add_custom_target(installable)
add_dependencies(installable px px-sandbox px_manpage_gz px_completions)
