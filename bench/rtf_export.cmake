# bench_rtf_export makes the book's package with the DOCX converter and runs
# the RTF exporter as a separate process, so both are built with it.
add_dependencies(bench_rtf_export tarsin-docx-convert tarsin-rtf-export)
