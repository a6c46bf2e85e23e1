# Shared build settings and the two helpers every subsystem folder uses.

set(TARSIN_WARNINGS -Wall -Wextra)
set(TARSIN_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
set(TARSIN_SANITIZER_COMPILE_FLAGS ${TARSIN_SANITIZER_FLAGS} -O0)

function(tarsin_apply_common target)
  target_compile_options(${target} PRIVATE ${TARSIN_WARNINGS})
  if(TARSIN_SANITIZE)
    target_compile_options(${target} PRIVATE ${TARSIN_SANITIZER_COMPILE_FLAGS})
    target_link_options(${target} PRIVATE ${TARSIN_SANITIZER_FLAGS})
  endif()
endfunction()

# tarsin_add_library(<name> DEPENDS <libs...> [INCLUDE_DIRS <dirs...>] [EXCLUDE <regex...>])
# Sources: every .cpp below the calling folder except tests/; headers are found
# by file name, so every source folder of the library is a public include dir.
# With INCLUDE_DIRS, only those folders (relative to the calling folder) are.
function(tarsin_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;EXCLUDE;INCLUDE_DIRS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/(tests|generator|tools)/")
  list(FILTER headers EXCLUDE REGEX "/(tests|generator|tools)/")
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  set(include_dirs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(h IN LISTS headers)
    get_filename_component(dir ${h} DIRECTORY)
    list(APPEND include_dirs ${dir})
  endforeach()
  list(REMOVE_DUPLICATES include_dirs)
  if(ARG_INCLUDE_DIRS)
    list(TRANSFORM ARG_INCLUDE_DIRS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE include_dirs)
  endif()
  if(NOT sources)
    # A folder whose code has not come yet still makes a (empty) library.
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "// no sources yet\n")
    list(APPEND sources ${stub})
  endif()
  add_library(${name} STATIC ${sources} ${headers})
  target_include_directories(${name} PUBLIC ${include_dirs})
  set_property(GLOBAL APPEND PROPERTY TARSIN_ALL_LIBRARIES ${name})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  tarsin_apply_common(${name})
  if(TARSIN_SANITIZE)
    target_link_options(${name} INTERFACE ${TARSIN_SANITIZER_FLAGS})
  endif()
endfunction()

# tarsin_add_tests(<name> DEPENDS <libs...>)
# One GoogleTest executable from every .cpp in the calling folder's tests/.
function(tarsin_add_tests name)
  if(NOT TARSIN_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main)
  tarsin_apply_common(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                       PROPERTIES ENVIRONMENT
                       "TARSIN_SOURCE_DIR=${CMAKE_SOURCE_DIR};TARSIN_TEST_LOCALES=${CMAKE_BINARY_DIR}/test-home/locales;QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-home/config;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-home/data;XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/test-home/cache")
endfunction()

# Every library may link only libraries of layers that stand before it in
# TARSIN_LAYERS. Libraries register themselves in the order their folders are
# added, which is the layer order, so a link to a later (or the same) index is
# a layering fault and stops the configuration.
function(tarsin_check_layers)
  get_property(libraries GLOBAL PROPERTY TARSIN_ALL_LIBRARIES)
  set(index 0)
  foreach(library IN LISTS libraries)
    get_target_property(links ${library} LINK_LIBRARIES)
    foreach(link IN LISTS links)
      list(FIND libraries "${link}" link_index)
      if(link_index GREATER_EQUAL index)
        message(FATAL_ERROR "Layering: ${library} links ${link}, which does not stand before it in TARSIN_LAYERS")
      endif()
    endforeach()
    math(EXPR index "${index} + 1")
  endforeach()
endfunction()
