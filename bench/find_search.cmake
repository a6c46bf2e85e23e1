# bench_find_search compares the matcher with PCRE2's interpreter, the peer
# linked to this program only.
pkg_check_modules(BENCH_PCRE2_16 REQUIRED IMPORTED_TARGET libpcre2-16)
target_link_libraries(bench_find_search PRIVATE PkgConfig::BENCH_PCRE2_16)
