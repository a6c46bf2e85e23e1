# bench_whole_road makes the book with tarsin-make-book and runs the road
# through tarsin-preview and tarsin-export, each as a process.
add_dependencies(bench_whole_road tarsin-make-book tarsin-preview tarsin-export)
