# bench_fonts reads faces with FreeType directly, beside our own table reading.
target_link_libraries(bench_fonts PRIVATE PkgConfig::FREETYPE)
