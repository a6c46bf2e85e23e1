# bench_shaping compares our OpenType shaping with HarfBuzz's on the same text,
# font and features; HarfBuzz is linked to this benchmark program only.
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
target_link_libraries(bench_shaping PRIVATE PkgConfig::HARFBUZZ)
