# bench_docx_export makes the book's package with the DOCX converter and
# writes it back as DOCX with the same program, so it is built with it.
add_dependencies(bench_docx_export tarsin-docx-convert)
