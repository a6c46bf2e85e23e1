# bench_book_flow opens the book made by tarsin-make-book (run as a process)
# through the sample library's opener, and compares with Pango setting the
# same paragraphs into lines; Pango is linked to this benchmark program only.
pkg_check_modules(PANGO REQUIRED IMPORTED_TARGET pangocairo)
target_link_libraries(bench_book_flow PRIVATE PkgConfig::PANGO tarsin_sample_document)
add_dependencies(bench_book_flow tarsin-make-book)
