# What keeps the build affordable on a small machine: lld, a link pool sized
# from memory, thin archives and split debug information.

include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld ORVANE_HAVE_LLD)
if(ORVANE_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Links run in a pool sized from the machine's memory, so that parallel links
# of the large test programs never run it out (a sanitizer build's links take
# several GB each). Setting CMAKE_JOB_POOL_LINK (with CMAKE_JOB_POOLS) chooses
# another pool.
if(NOT CMAKE_JOB_POOL_LINK)
  cmake_host_system_information(RESULT ORVANE_MEMORY_MB QUERY TOTAL_PHYSICAL_MEMORY)
  if(CMAKE_CXX_FLAGS MATCHES "-fsanitize" OR CMAKE_BUILD_TYPE STREQUAL "Debug")
    set(ORVANE_LINK_MB 6000)
  else()
    set(ORVANE_LINK_MB 3000)
  endif()
  math(EXPR ORVANE_LINK_JOBS "${ORVANE_MEMORY_MB} / ${ORVANE_LINK_MB}")
  if(ORVANE_LINK_JOBS LESS 1)
    set(ORVANE_LINK_JOBS 1)
  endif()
  set_property(GLOBAL APPEND PROPERTY JOB_POOLS orvane_link=${ORVANE_LINK_JOBS})
  set(CMAKE_JOB_POOL_LINK orvane_link)
endif()

# Static libraries list their objects instead of copying them (thin
# archives), and a build with debug information keeps it in one .dwo file per
# object instead of copying it into every program that links the application.
set(CMAKE_C_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_C_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
  add_compile_options(-gsplit-dwarf)
endif()

# Unity build: the large targets compile their sources in batches, each batch
# one translation unit, so the Qt, QCoro and kit headers every source includes
# are parsed once per batch instead of once per source (parsing headers is most
# of a compile here). What one source declares stays visible to the sources
# after it in its batch, so:
# - sources of one target must not declare file-local names (anonymous
#   namespace, static, namespace-scope constants) that another declares in the
#   same namespace: scripts/unity_names.py lists them (a test runs it);
# - a source shares a batch only with sources that open exactly the same
#   namespaces and names at file scope (`using namespace x;`, `using x::f;`),
#   so no source sees a name it did not open itself (the Qt and std literal
#   namespaces aside: they hold only literal operators); a test that puts
#   its whole body, usings included, in a namespace named after its file
#   (`namespace settings_test {` in settings_test.cpp) opens them for itself
#   only, and shares a batch with any source that opens nothing else;
# - a source whose names are its own alone goes last in a batch of sources
#   that open none of them or a part of them (it is moved to the end of the
#   target's sources, and a batch includes its sources in that order), so it
#   sees only names it opened itself and opens them to no other source;
# - sources with include folders, definitions or options of their own compile
#   alone (CMake leaves them out by itself), as do those marked
#   SKIP_UNITY_BUILD_INCLUSION (here every source that includes its own .moc).
option(ORVANE_UNITY_BUILD "Compile the large targets' sources in batches (unity build)" ON)
set(ORVANE_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per batch of the unity build")

function(orvane_unity_build target)
  if(NOT ORVANE_UNITY_BUILD)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(keys)
  set(paths)
  set(entries)
  set(qmlcache_count 0)
  foreach(src IN LISTS sources)
    if(NOT src MATCHES "\\.(cpp|cc|cxx)$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY "${source_dir}" OUTPUT_VARIABLE path)
    # The QML byte code: one generated source per QML file, each an array in a
    # namespace of its own below one private Qt header, which costs nearly all
    # of such a source's compile; they go together in larger batches.
    if(path MATCHES "/\\.rcc/qmlcache/.+_(qml|js|mjs)\\.cpp$")
      math(EXPR batch "${qmlcache_count} / (${ORVANE_UNITY_BATCH_SIZE} * 2)")
      math(EXPR qmlcache_count "${qmlcache_count} + 1")
      set_source_files_properties("${path}" TARGET_DIRECTORY ${target}
        PROPERTIES UNITY_GROUP "qmlcache_${batch}")
      continue()
    endif()
    # other generated sources (written at generate time) compile alone
    cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${path}" generated)
    if(generated OR NOT EXISTS "${path}")
      continue()
    endif()
    # a source that includes its own moc output compiles alone
    file(STRINGS "${path}" own_moc REGEX "^#include +[\"<][^\">]*\\.moc[\">]")
    if(own_moc)
      set_source_files_properties("${path}" TARGET_DIRECTORY ${target}
        PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      continue()
    endif()
    # Usings inside a namespace named after the source itself (a test that
    # wraps its body in `namespace <file name> {`) reach no other source.
    file(READ "${path}" text)
    get_filename_component(stem "${path}" NAME_WE)
    string(FIND "${text}" "\nnamespace ${stem} {\n" wrapped)
    if(wrapped GREATER_EQUAL 0)
      string(SUBSTRING "${text}" 0 ${wrapped} text)
    endif()
    string(REGEX MATCHALL "\nusing +(namespace +)?[A-Za-z_:]+ *;" usings "\n${text}")
    list(TRANSFORM usings STRIP)
    list(FILTER usings EXCLUDE REGEX "^$")
    list(FILTER usings EXCLUDE REGEX "^using +namespace +(Qt::Literals|Qt::StringLiterals|std::literals|std::chrono_literals)")
    list(SORT usings)
    string(MD5 key "${usings}")
    set(usings_${key} "${usings}")
    list(APPEND keys ${key})
    list(APPEND paths "${path}")
    list(APPEND entries "${src}")
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
    endif()
    math(EXPR count_${key} "${count_${key}} + 1")
  endforeach()
  list(LENGTH paths n)
  if(n EQUAL 0)
    return()
  endif()
  math(EXPR last "${n} - 1")
  set(batches)
  set(alone)
  foreach(i RANGE ${last})
    list(GET keys ${i} key)
    list(GET paths ${i} path)
    if(count_${key} LESS 2)
      list(APPEND alone ${i})
      continue()
    endif()
    if(NOT DEFINED seen_${key})
      set(seen_${key} 0)
    endif()
    math(EXPR batch "${seen_${key}} / ${ORVANE_UNITY_BATCH_SIZE}")
    math(EXPR seen_${key} "${seen_${key}} + 1")
    string(SUBSTRING "${key}" 0 8 short)
    set(group "${short}_${batch}")
    if(NOT group IN_LIST batches)
      list(APPEND batches "${group}")
      set(group_key_${group} ${key})
    endif()
    set_source_files_properties("${path}" TARGET_DIRECTORY ${target}
      PROPERTIES UNITY_GROUP "${group}")
  endforeach()
  # Each source alone in its names ends a batch whose sources open a part of
  # them (none counts), as long as batches without such an end are left;
  # batches of sources that open nothing are taken last.
  string(MD5 none "")
  set(open_nothing)
  foreach(group IN LISTS batches)
    if("${group_key_${group}}" STREQUAL "${none}")
      list(APPEND open_nothing "${group}")
    endif()
  endforeach()
  if(open_nothing)
    list(REMOVE_ITEM batches ${open_nothing})
    list(APPEND batches ${open_nothing})
  endif()
  set(tails)
  foreach(i IN LISTS alone)
    list(GET keys ${i} key)
    list(GET paths ${i} path)
    set(host "")
    foreach(group IN LISTS batches)
      set(fits TRUE)
      foreach(using IN LISTS usings_${group_key_${group}})
        if(NOT using IN_LIST usings_${key})
          set(fits FALSE)
          break()
        endif()
      endforeach()
      if(fits)
        set(host "${group}")
        break()
      endif()
    endforeach()
    if(host STREQUAL "")
      continue()
    endif()
    list(REMOVE_ITEM batches "${host}")
    set_source_files_properties("${path}" TARGET_DIRECTORY ${target}
      PROPERTIES UNITY_GROUP "${host}")
    list(GET entries ${i} entry)
    list(APPEND tails "${entry}")
  endforeach()
  if(tails)
    list(REMOVE_ITEM sources ${tails})
    list(APPEND sources ${tails})
    set_property(TARGET ${target} PROPERTY SOURCES "${sources}")
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # the sources scripts/unity_names.py checks (the test unity_names)
  list(JOIN paths "\n" listing)
  file(WRITE "${PROJECT_BINARY_DIR}/unity/${target}.txt" "${listing}\n")
  set_property(GLOBAL APPEND PROPERTY ORVANE_UNITY_LISTS "${PROJECT_BINARY_DIR}/unity/${target}.txt")
endfunction()
