# bench_epub_export runs the export program and the book makers as separate
# processes, so they are built with it.
add_dependencies(bench_epub_export tarsin-export tarsin-make-book tarsin-docx-convert tarsin-rtf-import)
