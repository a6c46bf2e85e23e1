# bench_whole_road makes the book with tarsin-make-book, run as a process.
add_dependencies(bench_whole_road tarsin-make-book)
