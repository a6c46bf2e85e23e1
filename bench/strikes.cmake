# bench_strikes draws lines of the book through our glyph-run strikes and
# through Pango (pango_cairo_show_layout_line) into the same surfaces;
# HarfBuzz gives our strikes their glyphs. Pango, HarfBuzz and Cairo are
# linked to this benchmark program only.
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
target_link_libraries(bench_strikes PRIVATE PkgConfig::PANGOCAIRO PkgConfig::HARFBUZZ PkgConfig::CAIRO)
