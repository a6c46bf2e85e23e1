# bench_docx_import runs the DOCX converter and the preview program as
# separate processes, so they are built with it.
add_dependencies(bench_docx_import tarsin-docx-convert tarsin-preview)
