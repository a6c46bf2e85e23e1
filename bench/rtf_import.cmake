# bench_rtf_import runs the RTF importer and the preview program as separate
# processes, so they are built with it.
add_dependencies(bench_rtf_import tarsin-rtf-import tarsin-preview)
