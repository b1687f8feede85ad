# Strict warnings on the project's own targets (not on third-party code).
# -Wno-restrict: GCC 12 reports false overlaps inside libstdc++'s string concatenation at -O2.
function(imagesaver_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-restrict)
endfunction()
