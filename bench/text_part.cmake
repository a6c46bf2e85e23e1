# Qt's QTextDocument is the speed reference of bench_text_part only: Qt Gui is
# linked to this benchmark program and to nothing in the product.
find_package(Qt6 REQUIRED COMPONENTS Gui)
target_link_libraries(bench_text_part PRIVATE Qt6::Gui)
