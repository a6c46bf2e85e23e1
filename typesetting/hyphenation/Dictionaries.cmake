# The hyphenation dictionaries are made at build time from the pattern files
# of Debian's hyphen-* packages by our own compiler (tools/), into the build
# tree's resource folder "resources/hyphenationDictionaries", where programs
# run from the build tree find them (pf::resourceDirectory). One line per
# dictionary: its name (the file is named after it), the pattern file, and a
# description.
set(TARSIN_HYPHENATION_SOURCES /usr/share/hyphen)
set(TARSIN_HYPHENATION_DICTIONARIES
  "English (US)|hyph_en_US.dic|American English"
  "English (UK)|hyph_en_GB.dic|British English"
  "German|hyph_de_DE.dic|German, reformed spelling"
  "French|hyph_fr.dic|French"
  "Spanish|hyph_es_ES.dic|Spanish"
  "Italian|hyph_it_IT.dic|Italian"
  "Dutch|hyph_nl_NL.dic|Dutch"
  "Russian|hyph_ru_RU.dic|Russian"
  "Greek|hyph_el_GR.dic|Modern Greek, monotonic"
  "Hungarian|hyph_hu_HU.dic|Hungarian"
)
set(TARSIN_HYPHENATION_VERSION 1.0)

add_executable(make_hyphenation_dictionary ${CMAKE_CURRENT_LIST_DIR}/tools/make_hyphenation_dictionary.cpp)
target_link_libraries(make_hyphenation_dictionary PRIVATE tarsin_typesetting)
tarsin_apply_common(make_hyphenation_dictionary)

set(dictionary_dir ${CMAKE_BINARY_DIR}/resources/hyphenationDictionaries)
set(dictionary_files)
foreach(entry IN LISTS TARSIN_HYPHENATION_DICTIONARIES)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 title)
  list(GET fields 1 source)
  list(GET fields 2 description)
  set(source ${TARSIN_HYPHENATION_SOURCES}/${source})
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "Hyphenation patterns ${source} are missing: run scripts/setup.sh")
  endif()
  set(output "${dictionary_dir}/${title}.mhyphen")
  add_custom_command(OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dictionary_dir}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:make_hyphenation_dictionary> ${source} "${output}" "${title}"
            ${TARSIN_HYPHENATION_VERSION} "Hyphenation patterns for ${description}"
    DEPENDS make_hyphenation_dictionary ${source}
    COMMENT "Compiling hyphenation dictionary ${title}"
    VERBATIM)
  list(APPEND dictionary_files "${output}")
endforeach()
add_custom_target(hyphenation_dictionaries ALL DEPENDS ${dictionary_files})
