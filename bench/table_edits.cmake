# bench_table_edits opens the book made by tarsin-make-book (run as a
# process) through the sample library's opener.
target_link_libraries(bench_table_edits PRIVATE tarsin_sample_document)
add_dependencies(bench_table_edits tarsin-make-book)
