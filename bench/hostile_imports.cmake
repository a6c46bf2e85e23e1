# bench_hostile_imports runs the converters as separate processes, so they
# are built with it.
add_dependencies(bench_hostile_imports tarsin-docx-convert tarsin-rtf-import)
