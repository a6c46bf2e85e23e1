# bench_export_memory makes its packages with the RTF importer and writes
# them with the export program, as separate processes, so they are built
# with it.
add_dependencies(bench_export_memory tarsin-export tarsin-rtf-import)
