# bench_preview_programs runs the preview and thumbnail programs and the book
# maker as separate processes, so they are built with it.
add_dependencies(bench_preview_programs tarsin-preview tarsin-thumbnail tarsin-make-book)
