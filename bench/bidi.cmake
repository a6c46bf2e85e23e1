# bench_bidi compares our bidirectional resolution with FriBidi on the same
# paragraph; FriBidi is linked to this benchmark program only.
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
target_link_libraries(bench_bidi PRIVATE PkgConfig::FRIBIDI)
