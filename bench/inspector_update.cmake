# bench_inspector_update opens the book that tarsin-make-book makes, with the
# sample's document owner, as a document in its window; the window's test
# owner is a header of the window library's tests.
target_link_libraries(bench_inspector_update PRIVATE tarsin_sample_document)
add_dependencies(bench_inspector_update tarsin-make-book)
