# bench_window_keystroke runs tarsin and the book's maker as whole processes,
# and finds its X-watching script beside its source.
add_dependencies(bench_window_keystroke tarsin tarsin-make-book)
target_compile_definitions(bench_window_keystroke PRIVATE TARSIN_BENCH_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
