# libxml2 SAX parsing of the same main.xml is the floor of bench_document_package only.
find_package(LibXml2 REQUIRED)
target_link_libraries(bench_${stem} PRIVATE LibXml2::LibXml2)
