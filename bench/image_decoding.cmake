# Qt's image writer makes the PNG at the bound; Cairo writes the PDF and
# EPS pages that are decoded.
target_link_libraries(bench_${stem} PRIVATE Qt6::Gui PkgConfig::CAIRO)
