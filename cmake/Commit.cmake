# Writes OUTPUT with the short commit of the checkout in SOURCE_DIR (empty
# when it is not a git checkout), rewriting it only when the commit changed,
# so that a build after a new commit shows the new one.
execute_process(
  COMMAND git -C "${SOURCE_DIR}" rev-parse --short HEAD
  OUTPUT_VARIABLE commit
  OUTPUT_STRIP_TRAILING_WHITESPACE
  ERROR_QUIET
  RESULT_VARIABLE failed)
if(failed)
  set(commit "")
endif()
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "#define PX_COMMIT \"${commit}\"\n")
