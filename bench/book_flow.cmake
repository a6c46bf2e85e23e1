# bench_book_flow compares the flow of the book with Pango setting the same
# paragraphs into lines; Pango is linked to this benchmark program only.
pkg_check_modules(PANGO REQUIRED IMPORTED_TARGET pangocairo)
target_link_libraries(bench_book_flow PRIVATE PkgConfig::PANGO)
