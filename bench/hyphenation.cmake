# libhyphen is the speed reference of bench_hyphenation only; the program
# also needs the dictionaries built into the build tree.
find_library(HYPHEN_LIBRARY hyphen REQUIRED)
target_link_libraries(bench_${stem} PRIVATE ${HYPHEN_LIBRARY})
add_dependencies(bench_${stem} hyphenation_dictionaries)
