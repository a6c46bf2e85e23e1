# bench_part_switching opens the book that tarsin-make-book makes, with the
# sample's document owner, and moves a pane's editor between its texts.
target_link_libraries(bench_part_switching PRIVATE tarsin_sample_document)
add_dependencies(bench_part_switching tarsin-make-book)
