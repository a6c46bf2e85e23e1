# bench_next_misspelling imports the book with tarsin-docx-convert and makes
# its plain text with tarsin-export, each as a process; hunspell is run as a
# program, its peer.
target_link_libraries(bench_next_misspelling PRIVATE tarsin_sample_document)
add_dependencies(bench_next_misspelling tarsin-docx-convert tarsin-export)
