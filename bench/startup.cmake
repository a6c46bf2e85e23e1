# bench_startup runs tarsin and the bare Qt widget of the keystroke floor as
# whole processes, and finds its screen-watching script beside its source.
add_dependencies(bench_startup tarsin bench-keystroke-floor-qt)
target_compile_definitions(bench_startup PRIVATE TARSIN_BENCH_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
