# bench_table_scroll runs its driver under an X server of its own; the
# driver scrolls our table view and a QListView in the same run.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_executable(bench-table-scroll-driver ${CMAKE_CURRENT_SOURCE_DIR}/table_scroll/table_scroll_driver.cpp)
target_link_libraries(bench-table-scroll-driver PRIVATE ${all_libs} Qt6::Widgets)
target_compile_options(bench-table-scroll-driver PRIVATE ${TARSIN_WARNINGS})
add_dependencies(bench_table_scroll bench-table-scroll-driver)
target_compile_definitions(bench_table_scroll PRIVATE TARSIN_BENCH_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
