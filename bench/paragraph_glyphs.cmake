# bench_paragraph_glyphs compares paragraph glyph generation with Pango's
# itemizing and shaping of the same paragraphs and font family; Pango is
# linked to this benchmark program only.
pkg_check_modules(PANGO REQUIRED IMPORTED_TARGET pangocairo)
target_link_libraries(bench_paragraph_glyphs PRIVATE PkgConfig::PANGO)
