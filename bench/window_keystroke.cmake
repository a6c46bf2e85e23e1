# bench_window_keystroke runs tarsin and the book's maker as whole processes,
# and finds its X-watching script beside its source.
add_dependencies(bench_window_keystroke tarsin tarsin-make-book bench-keystroke-floor-x bench-keystroke-floor-qt)
target_compile_definitions(bench_window_keystroke PRIVATE TARSIN_BENCH_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")

# The floors it measures beside ours: a bare X client and a bare Qt widget.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KEYSTROKE_FLOOR_XCB REQUIRED IMPORTED_TARGET xcb)
add_executable(bench-keystroke-floor-x ${CMAKE_CURRENT_SOURCE_DIR}/floor/keystroke_floor_x.cpp)
target_link_libraries(bench-keystroke-floor-x PRIVATE PkgConfig::KEYSTROKE_FLOOR_XCB)
target_compile_options(bench-keystroke-floor-x PRIVATE ${TARSIN_WARNINGS})
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_executable(bench-keystroke-floor-qt ${CMAKE_CURRENT_SOURCE_DIR}/floor/keystroke_floor_qt.cpp)
target_link_libraries(bench-keystroke-floor-qt PRIVATE Qt6::Widgets)
target_compile_options(bench-keystroke-floor-qt PRIVATE ${TARSIN_WARNINGS})
