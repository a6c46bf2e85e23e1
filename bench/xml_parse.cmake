# libxml2's SAX parser is the speed reference of bench_xml_parse only.
find_package(LibXml2 REQUIRED)
target_link_libraries(bench_${stem} PRIVATE LibXml2::LibXml2)
