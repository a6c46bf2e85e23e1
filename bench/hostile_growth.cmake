# bench_hostile_growth makes its documents from the committed sample's styles.
target_compile_definitions(bench_hostile_growth PRIVATE
  TARSIN_SAMPLE_DOCUMENT="${CMAKE_SOURCE_DIR}/extensions/sample/Sample.tarsin")
