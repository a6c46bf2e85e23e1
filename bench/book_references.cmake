# bench_book_references builds the book through the sample's styles and
# headings, which the sample library holds.
target_link_libraries(bench_book_references PRIVATE tarsin_sample_document)
# Its peer, the office suite driven through UNO, is a script beside it.
target_compile_definitions(bench_book_references PRIVATE
  TARSIN_BENCH_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
