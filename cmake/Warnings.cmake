# Strict warnings on the project's own targets (not on third-party code).
# Warnings become errors only when IMAGESAVER_WERROR is on: development and CI switch it on (scripts/build.sh),
# a packager's build with another compiler or optimisation level is not stopped by a new warning.
# -Wno-restrict: GCC 12 reports false overlaps inside libstdc++'s string concatenation at -O2.
option(IMAGESAVER_WERROR "Treat compiler warnings as errors" OFF)

function(imagesaver_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${IMAGESAVER_WERROR}>:-Werror>
                         $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
endfunction()
