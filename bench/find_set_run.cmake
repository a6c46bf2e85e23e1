# bench_find_set_run opens the book through the sample's styles, which the
# sample library holds; its peer, the office suite driven through UNO, is a
# script beside it.
target_link_libraries(bench_find_set_run PRIVATE tarsin_sample_document)
target_compile_definitions(bench_find_set_run PRIVATE TARSIN_BENCH_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
