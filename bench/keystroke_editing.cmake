# bench_keystroke_editing opens the book that tarsin-make-book makes, with the
# sample's document owner, and edits it through the text editor.
target_link_libraries(bench_keystroke_editing PRIVATE tarsin_sample_document)
add_dependencies(bench_keystroke_editing tarsin-make-book)
