# Qt's image writer makes the PNG at the bound.
target_link_libraries(bench_${stem} PRIVATE Qt6::Gui)
