# libxml2's SAX parser over the same archive is the reference of
# bench_table_reading: the floor of any reader of those bytes.
find_package(LibXml2 REQUIRED)
target_link_libraries(bench_${stem} PRIVATE LibXml2::LibXml2)
