# bench_line_setting compares setting paragraphs into lines with Pango's
# layout of the same paragraphs and font family at the same width; Pango is
# linked to this benchmark program only.
pkg_check_modules(PANGO REQUIRED IMPORTED_TARGET pangocairo)
target_link_libraries(bench_line_setting PRIVATE PkgConfig::PANGO)
