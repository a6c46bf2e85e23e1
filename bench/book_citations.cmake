# bench_book_citations builds the book through the sample's styles and
# headings, which the sample library holds.
target_link_libraries(bench_book_citations PRIVATE tarsin_sample_document)
