# The cross toolchains' tool check, run in script mode: a tool that is there
# passes silently, and one that no machine has stops the configuration with
# the Debian packages that provide it.
#
#   cmake -DTOOLCHAINS=<source>/cmake/toolchains -P missing_tool.cmake
include(${TOOLCHAINS}/require-tools.cmake)
listio_require_tools("present-package" ${CMAKE_COMMAND})
listio_require_tools("g++-nonesuch-linux-gnu libc6-dev-nonesuch-cross"
                     nonesuch-linux-gnu-g++)
message(STATUS "the missing tool was not reported")
