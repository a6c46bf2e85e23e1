# bench_document_save opens a book that tarsin-make-book makes, with the
# sample's document owner, as a document in its window.
target_link_libraries(bench_document_save PRIVATE tarsin_sample_document)
