# Build speed. Each target's sources are compiled a few at a time in one unit (a unity build): Qt's,
# GoogleTest's and the standard library's headers are then parsed once per unit instead of once per
# file. scripts/tidy.sh configures a tree of its own without it, so clang-tidy and the compiler's
# own missing-include errors still see every file on its own.
option(TESSEL_UNITY_BUILD "Compile each target's sources in merged units (faster from clean)" ON)
set(CMAKE_UNITY_BUILD ${TESSEL_UNITY_BUILD})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
