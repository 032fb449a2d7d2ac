# What the sanitizer build (PX_SANITIZE) and the fuzz build (PX_FUZZ)
# instrument, and how.

# AddressSanitizer and UndefinedBehaviorSanitizer, stopping at the first
# report. Linked PUBLIC into a library, it instruments everything built on it.
add_library(px_sanitizers INTERFACE)
target_compile_options(px_sanitizers INTERFACE
  -fsanitize=address,undefined
  -fno-sanitize-recover=all
  -fno-omit-frame-pointer)
target_link_options(px_sanitizers INTERFACE
  -fsanitize=address,undefined
  -fno-sanitize-recover=all)

# px_collect_libraries(dir out): every px_* static library of `dir` and the
# folders below it, so that a new library is instrumented without being
# named anywhere.
function(px_collect_libraries dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  set(found "")
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY" AND target MATCHES "^px_")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    px_collect_libraries(${subdirectory} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
