# bench_import_memory runs its driver, which opens one file as the window
# does, as a process of its own per input.
add_executable(bench-import-driver ${CMAKE_CURRENT_SOURCE_DIR}/import_memory/import_memory_driver.cpp)
target_link_libraries(bench-import-driver PRIVATE ${all_libs})
target_compile_options(bench-import-driver PRIVATE ${TARSIN_WARNINGS})
add_dependencies(bench_import_memory bench-import-driver)
