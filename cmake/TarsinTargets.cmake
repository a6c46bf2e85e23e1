# Shared build settings and the two helpers every subsystem folder uses.

set(TARSIN_WARNINGS -Wall -Wextra)
set(TARSIN_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
set(TARSIN_SANITIZER_COMPILE_FLAGS ${TARSIN_SANITIZER_FLAGS} -O0)

option(TARSIN_UNITY "Compile each target's files in batches of TARSIN_UNITY_BATCH" OFF)
set(TARSIN_UNITY_BATCH 16 CACHE STRING "Files in one batch of a unity build")

# tarsin_batched_sources(<target> <out-var> <sources...>)
# With TARSIN_UNITY, the target's C++ files are joined into batches, each a
# generated file that includes its members by their path below the source
# root. The paths are relative so that a clone in another folder generates
# the same files and the compiler cache serves it (absolute paths would differ
# from clone to clone). A batch file is only rewritten when its list changes.
function(tarsin_batched_sources target out_var)
  set(sources ${ARGN})
  if(NOT TARSIN_UNITY)
    set(${out_var} ${sources} PARENT_SCOPE)
    return()
  endif()
  set(cxx ${sources})
  list(FILTER cxx INCLUDE REGEX "\\.cpp$")
  set(others ${sources})
  list(FILTER others EXCLUDE REGEX "\\.cpp$")
  list(SORT cxx)
  set(batches)
  set(content "")
  set(count 0)
  set(index 0)
  foreach(src IN LISTS cxx)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    string(APPEND content "#include \"${rel}\"\n")
    math(EXPR count "${count} + 1")
    if(count EQUAL TARSIN_UNITY_BATCH)
      set(batch ${CMAKE_CURRENT_BINARY_DIR}/unity/${target}_${index}.cpp)
      file(CONFIGURE OUTPUT ${batch} CONTENT "${content}" @ONLY)
      list(APPEND batches ${batch})
      set(content "")
      set(count 0)
      math(EXPR index "${index} + 1")
    endif()
  endforeach()
  if(count GREATER 0)
    set(batch ${CMAKE_CURRENT_BINARY_DIR}/unity/${target}_${index}.cpp)
    file(CONFIGURE OUTPUT ${batch} CONTENT "${content}" @ONLY)
    list(APPEND batches ${batch})
  endif()
  set(${out_var} ${batches} ${others} PARENT_SCOPE)
endfunction()

function(tarsin_apply_common target)
  target_compile_options(${target} PRIVATE ${TARSIN_WARNINGS})
  if(TARSIN_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A batch includes its members, so GCC takes every member after the
    # first for a header and warns at each test fixture kept in a file's
    # anonymous namespace; in a file compiled on its own the same code is
    # silent. The clash of file-local names the batches could cause is what
    # build.files_compile_together checks.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  if(TARSIN_SANITIZE)
    target_compile_options(${target} PRIVATE ${TARSIN_SANITIZER_COMPILE_FLAGS})
    target_link_options(${target} PRIVATE ${TARSIN_SANITIZER_FLAGS})
  endif()
endfunction()

# tarsin_use_precompiled_system_headers(<target> product|tests|own)
# Without batches, each file parses the standard library and Qt's core again
# (and each test file the test framework): about a third of a cold build of
# the default configuration. Those system headers are compiled once, into one
# header that every library (or every test program) reuses. None of our own
# headers goes in, so a file still has to include what it uses of the
# project; that it names its system headers too is seen by the check that
# compiles each file alone, which reads the batched build's commands, where
# nothing is precompiled.
option(TARSIN_PCH "Precompile the system headers once in builds without batches" ON)
set(TARSIN_PCH_PRODUCT
    <algorithm> <atomic> <cmath> <cstdint> <functional> <map> <memory> <mutex> <optional> <set>
    <string> <vector> <QByteArray> <QHash> <QString> <QStringList>)
set(TARSIN_PCH_TESTS ${TARSIN_PCH_PRODUCT}
    <gtest/gtest.h> <QDir> <QFile> <QFileInfo> <QProcess> <QRegularExpression> <QTemporaryDir>)
function(tarsin_use_precompiled_system_headers target kind)
  if(TARSIN_UNITY OR NOT TARSIN_PCH)
    return()
  endif()
  if(kind STREQUAL "own")
    # A target whose flags differ from the rest compiles the header for itself.
    target_precompile_headers(${target} PRIVATE ${TARSIN_PCH_PRODUCT})
    target_compile_options(${target} PRIVATE -Winvalid-pch)
    return()
  endif()
  set(host tarsin_precompiled_${kind})
  if(NOT TARGET ${host})
    # The host compiles the header with the flags its users have, and
    # nothing else; a user whose flags differ would refuse it (-Winvalid-pch).
    set(stub ${CMAKE_BINARY_DIR}/precompiled/${kind}.cpp)
    file(CONFIGURE OUTPUT ${stub} CONTENT "// compiles the precompiled header only\n")
    add_library(${host} OBJECT ${stub})
    target_link_libraries(${host} PRIVATE Qt6::Core)
    if(kind STREQUAL "tests")
      target_link_libraries(${host} PRIVATE GTest::gtest)
      target_precompile_headers(${host} PRIVATE ${TARSIN_PCH_TESTS})
    else()
      target_precompile_headers(${host} PRIVATE ${TARSIN_PCH_PRODUCT})
    endif()
    tarsin_apply_common(${host})
    target_compile_options(${host} PRIVATE -Winvalid-pch)
  endif()
  target_precompile_headers(${target} REUSE_FROM ${host})
  target_compile_options(${target} PRIVATE -Winvalid-pch)
endfunction()

# tarsin_filter_below_folder(<list var> <regexes>)
# Drops the files whose path below the calling folder matches one of the
# regexes.
function(tarsin_filter_below_folder list_var patterns)
  set(kept)
  foreach(path IN LISTS ${list_var})
    file(RELATIVE_PATH below ${CMAKE_CURRENT_SOURCE_DIR} ${path})
    set(below "/${below}")
    set(dropped FALSE)
    foreach(pattern IN LISTS patterns)
      if(below MATCHES "${pattern}")
        set(dropped TRUE)
      endif()
    endforeach()
    if(NOT dropped)
      list(APPEND kept ${path})
    endif()
  endforeach()
  set(${list_var} ${kept} PARENT_SCOPE)
endfunction()

# tarsin_add_library(<name> DEPENDS <libs...> [INCLUDE_DIRS <dirs...>] [EXCLUDE <regex...>]
#                    [FOLDERS <subfolders...>] [OWN_PRECOMPILED_HEADER])
# Sources: every .cpp below the calling folder except tests/ and testing/.
# Includes name their path from the source root, so the root is the one
# public include folder; INCLUDE_DIRS (relative to the calling folder) adds
# folders whose headers are named another way (the platform's "pf/...").
# FOLDERS takes only the files of those subfolders: one folder can then hold
# two libraries, one above the other.
# OWN_PRECOMPILED_HEADER: the library's flags differ from the others' (a
# private dependency adds its own), so it cannot share their precompiled
# system headers and compiles them for itself.
# Which library a header belongs to is checked by build.includes_name_linked_libraries.
function(tarsin_add_library name)
  cmake_parse_arguments(ARG "OWN_PRECOMPILED_HEADER" "" "DEPENDS;EXCLUDE;INCLUDE_DIRS;FOLDERS" ${ARGN})
  set(roots ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_FOLDERS)
    list(TRANSFORM ARG_FOLDERS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE roots)
  endif()
  set(sources)
  set(headers)
  foreach(root IN LISTS roots)
    file(GLOB_RECURSE root_sources CONFIGURE_DEPENDS ${root}/*.cpp ${root}/*.c)
    file(GLOB_RECURSE root_headers CONFIGURE_DEPENDS ${root}/*.h)
    list(APPEND sources ${root_sources})
    list(APPEND headers ${root_headers})
  endforeach()
  # Patterns match the path below the calling folder (with a leading "/"),
  # never the folders above it: a clone under /work/main or /tmp/tests must
  # build the same files as any other.
  set(patterns "/(tests|testing|generator|tools)/" ${ARG_EXCLUDE})
  tarsin_filter_below_folder(sources "${patterns}")
  tarsin_filter_below_folder(headers "${patterns}")
  list(TRANSFORM ARG_INCLUDE_DIRS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE include_dirs)
  if(NOT sources)
    # A folder whose code has not come yet still makes a (empty) library.
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "// no sources yet\n")
    list(APPEND sources ${stub})
  endif()
  tarsin_batched_sources(${name} compiled ${sources})
  add_library(${name} STATIC ${compiled} ${headers})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${include_dirs})
  set_property(GLOBAL APPEND PROPERTY TARSIN_ALL_LIBRARIES ${name})
  foreach(root IN LISTS roots)
    tarsin_record_folder(${name} ${root})
  endforeach()
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  tarsin_apply_common(${name})
  if(ARG_OWN_PRECOMPILED_HEADER)
    tarsin_use_precompiled_system_headers(${name} own)
  else()
    tarsin_use_precompiled_system_headers(${name} product)
  endif()
  if(TARSIN_SANITIZE)
    target_link_options(${name} INTERFACE ${TARSIN_SANITIZER_FLAGS})
  endif()
endfunction()

# tarsin_record_folder(<target> <folder>)
# Remembers which folder a target's files live in, for the include check.
function(tarsin_record_folder target folder)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${folder})
  set_property(GLOBAL APPEND PROPERTY TARSIN_TARGET_FOLDERS "${target}=${rel}")
endfunction()

# tarsin_add_testing_library(<name> DEPENDS <libs...>)
# The helpers that the tests of other folders share (fixtures, fakes, test
# documents), from the calling folder's testing/: a static library when it
# has sources, else a header-only one. Never linked into a product.
function(tarsin_add_testing_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/testing/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    tarsin_apply_common(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
  endif()
  tarsin_record_folder(${name} ${CMAKE_CURRENT_SOURCE_DIR}/testing)
  set_property(GLOBAL APPEND PROPERTY TARSIN_TESTING_LIBRARIES ${name})
endfunction()

# tarsin_add_tests(<name> [WHOLE_SHARDS <n>] DEPENDS <libs...>)
# One GoogleTest executable from every .cpp in the calling folder's tests/.
# WHOLE_SHARDS splits the whole-program run into that many processes, each
# with its share of the tests, for a program whose single run would come near
# the time limit of a test on a loaded machine.
function(tarsin_add_tests name)
  if(NOT TARSIN_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "WHOLE_SHARDS" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  tarsin_batched_sources(${name} compiled ${sources})
  add_executable(${name} ${compiled})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  tarsin_record_folder(${name} ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main)
  if(TARGET tarsin_test_isolation)
    # What the program registers before its first test is what every suite
    # and test starts from (foundation/testing/isolation).
    target_link_libraries(${name} PRIVATE tarsin_test_isolation)
  endif()
  tarsin_apply_common(${name})
  tarsin_use_precompiled_system_headers(${name} tests)
  # Every test runs (and is listed) through `cmake -E env` with the sandbox's
  # variables: an ENVIRONMENT property of several variables does not survive
  # the discovered-test file, which reads each variable after the first as a
  # property name of its own. Each test process gets a user-defaults folder
  # and a data folder of its own, so tests that store defaults or library
  # files cannot meet.
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR
               ${CMAKE_COMMAND} -E env
               "TARSIN_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
               "TARSIN_TEST_LOCALES=${CMAKE_BINARY_DIR}/test-home/locales"
               "QT_QPA_PLATFORM=offscreen"
               "XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/test-home/cache"
               ${CMAKE_SOURCE_DIR}/scripts/run-test-with-private-config.sh
               ${CMAKE_BINARY_DIR}/test-home/config)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120)
  # The whole program once more in one process, its suites and tests in an
  # order of a new seed each run (printed first, to run that order again):
  # no test may rely on what another left behind, or on running alone. Only
  # failing tests print. Split, each shard is one process over its share of
  # the tests (GoogleTest deals them out by their place in the program,
  # whatever the seed), shuffled the same way.
  get_property(sandbox TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR)
  set(shuffled ${sandbox} ${CMAKE_SOURCE_DIR}/scripts/run-in-shuffled-order.sh $<TARGET_FILE:${name}>)
  if(NOT ARG_WHOLE_SHARDS OR ARG_WHOLE_SHARDS LESS_EQUAL 1)
    add_test(NAME whole.${name} COMMAND ${shuffled})
    return()
  endif()
  math(EXPR last "${ARG_WHOLE_SHARDS} - 1")
  foreach(shard RANGE ${last})
    math(EXPR number "${shard} + 1")
    add_test(NAME whole.${name}.${number}of${ARG_WHOLE_SHARDS} COMMAND ${shuffled})
    set_tests_properties(whole.${name}.${number}of${ARG_WHOLE_SHARDS} PROPERTIES
                         ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_WHOLE_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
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

# tarsin_write_target_map(<file>)
# One line per target whose folder is known: "target|folder|linked;...|kind"
# (kind "library" for the layers' libraries),
# what scripts/check-includes.py checks the includes of each folder against.
function(tarsin_write_target_map file)
  get_property(entries GLOBAL PROPERTY TARSIN_TARGET_FOLDERS)
  get_property(libraries GLOBAL PROPERTY TARSIN_ALL_LIBRARIES)
  set(content "")
  foreach(entry IN LISTS entries)
    string(REPLACE "=" ";" parts "${entry}")
    list(GET parts 0 target)
    list(GET parts 1 folder)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${target} LINK_LIBRARIES)
    endif()
    if(NOT links)
      set(links "")
    endif()
    set(kind "")
    if(target IN_LIST libraries)
      set(kind "library")
    endif()
    string(APPEND content "${target}|${folder}|${links}|${kind}\n")
  endforeach()
  file(GENERATE OUTPUT ${file} CONTENT "${content}")
endfunction()
