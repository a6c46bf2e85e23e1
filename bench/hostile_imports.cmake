# bench_hostile_imports runs the converters and the preview programs as
# separate processes, so they are built with it; it makes the footnotes
# document from the committed sample's styles.
add_dependencies(bench_hostile_imports tarsin-docx-convert tarsin-rtf-import tarsin-preview tarsin-thumbnail)
target_compile_definitions(bench_hostile_imports PRIVATE
  TARSIN_SAMPLE_DOCUMENT="${CMAKE_SOURCE_DIR}/extensions/sample/Sample.tarsin")
