# What keeps the build affordable on a small machine: lld, link and compile
# pools sized from memory, thin archives, split debug information, the unity
# build and (with clang) precompiled common headers.

include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld ORVANE_HAVE_LLD)
if(ORVANE_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Sets CMAKE_JOB_POOL_<KIND> (unless it is set already) to a pool named
# orvane_<kind> with as many jobs as the machine's memory holds at `mb` each,
# or `heavy_mb` each in Debug and sanitizer builds.
function(orvane_memory_pool kind mb heavy_mb)
  string(TOUPPER "${kind}" upper)
  if(CMAKE_JOB_POOL_${upper})
    return()
  endif()
  cmake_host_system_information(RESULT memory QUERY TOTAL_PHYSICAL_MEMORY)
  if(CMAKE_CXX_FLAGS MATCHES "-fsanitize" OR CMAKE_BUILD_TYPE STREQUAL "Debug")
    set(mb ${heavy_mb})
  endif()
  math(EXPR jobs "${memory} / ${mb}")
  if(jobs LESS 1)
    set(jobs 1)
  endif()
  set_property(GLOBAL APPEND PROPERTY JOB_POOLS orvane_${kind}=${jobs})
  set(CMAKE_JOB_POOL_${upper} orvane_${kind} PARENT_SCOPE)
endfunction()

# Links run in a pool sized from the machine's memory, so that parallel links
# of the large test programs never run it out (a sanitizer build's links take
# several GB each). Setting CMAKE_JOB_POOL_LINK (with CMAKE_JOB_POOLS) chooses
# another pool.
orvane_memory_pool(link 3000 6000)
# Compiles run in a pool sized the same way: a batch of the unity build takes
# up to 2 GB to compile, and 3.6 GB with the sanitizers.
orvane_memory_pool(compile 2200 3800)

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

# Precompiled headers (clang): each target compiled in batches precompiles the
# project headers that at least half of its compile units include
# (scripts/common_headers.py picks them when CMake configures). Such a header
# is then parsed, and the templates it uses instantiated, once per target
# instead of once per batch: a test batch compiles in about a third less time.
# A change to one of them rebuilds the whole target, as it nearly did anyway.
# gcc's precompiled headers cost more system time to load than they save, so
# gcc builds (the default and the sanitizer build) compile without them, which
# also checks that every source includes what it uses.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(orvane_pch_default ON)
else()
  set(orvane_pch_default OFF)
endif()
option(ORVANE_PRECOMPILED_HEADERS "Precompile the headers most of a target's batches include (clang)" ${orvane_pch_default})
if(ORVANE_PRECOMPILED_HEADERS)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  # ccache caches a compile that reads a precompiled header only with these
  # (ccache's manual, "Precompiled headers"); clang then leaves the header's
  # time stamp out of it.
  if(CCACHE_PROGRAM)
    set(ORVANE_CCACHE ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${ORVANE_CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${ORVANE_CCACHE})
    add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-Xclang -fno-pch-timestamp>")
  endif()
endif()

# Gives target, a program or library built on the application library, the
# application library's precompiled header (when it has one). Every source of
# such a target includes application headers, Qt and QCoro; the header is
# compiled once, for the library, and read by every program that shares its
# compile flags and definitions. A definition the program sets that the header
# was compiled without is fine; one set to another value stops the compile
# (clang checks them), and the library's own definitions stay in force.
function(orvane_application_headers target)
  if(NOT ORVANE_PRECOMPILED_HEADERS OR NOT TARGET orvane_app_lib)
    return()
  endif()
  get_target_property(headers orvane_app_lib PRECOMPILE_HEADERS)
  if(headers)
    target_precompile_headers(${target} REUSE_FROM orvane_app_lib)
    # The code-generation flags the header was compiled with (the packaging's
    # hardening) go to these targets too: set here for those made after the
    # packaging, by the packaging for those made before it.
    set_property(GLOBAL APPEND PROPERTY ORVANE_APPLICATION_HEADER_USERS ${target})
    get_property(hardening GLOBAL PROPERTY ORVANE_HARDENING_CFLAGS)
    if(hardening)
      target_compile_options(${target} PRIVATE ${hardening})
    endif()
  endif()
endfunction()

# Gives target the precompiled common headers of its `count` compile units
# (listed in the file `units`, one per line); the QML byte-code sources
# `qmlcache` and their unity groups `qmlcache_groups`, which include one small
# header of their own, go without.
function(orvane_common_headers target units count qmlcache qmlcache_groups)
  if(NOT ORVANE_PRECOMPILED_HEADERS)
    return()
  endif()
  # A target of a few units does not win back the header's own compile: it
  # reads the application library's instead.
  if(count LESS 8)
    orvane_application_headers(${target})
  else()
    set(out "${PROJECT_BINARY_DIR}/unity/${target}_common.h")
    execute_process(
      COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/scripts/common_headers.py"
        --units "${units}" --root "${PROJECT_SOURCE_DIR}" --root "${PROJECT_SOURCE_DIR}/app"
        --output "${out}"
      RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "scripts/common_headers.py failed for ${target}")
    endif()
    target_precompile_headers(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${out}>")
  endif()
  if(qmlcache)
    # the batches CMake writes for them as well as the sources
    get_target_property(binary_dir ${target} BINARY_DIR)
    foreach(group IN LISTS qmlcache_groups)
      list(APPEND qmlcache "${binary_dir}/CMakeFiles/${target}.dir/Unity/unity_${group}_cxx.cxx")
    endforeach()
    set_source_files_properties(${qmlcache} TARGET_DIRECTORY ${target}
      PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# Unity build: the large targets compile their sources in batches, each batch
# one translation unit, so the Qt, QCoro and kit headers every source includes
# are parsed once per batch instead of once per source (parsing headers is most
# of a compile here). What one source declares stays visible to the sources
# after it in its batch, so:
# - sources of one target must not declare file-local names (anonymous
#   namespace, static, namespace-scope constants) that another declares in the
#   same namespace: scripts/unity_names.py lists them (a test runs it);
# - a source sees only namespaces it opened itself: the sources of a batch
#   are included in order of the namespaces they open at file scope
#   (`using namespace x;`), and each opens all that the sources before it
#   open (the Qt and std literal namespaces aside: they hold only literal
#   operators); the sources that open the most are placed first, each in the
#   first batch with room whose sources all open what it opens (opening
#   nothing always fits), and the target's sources are reordered so that a
#   batch includes them from the fewest namespaces to the most;
# - a name a source declares at file scope (`using x::f;`) is not written
#   unqualified (not after `::`, `.` or `->`) in any other source of its
#   batch, unless that one declares it the same way, at file scope or inside
#   the namespace it wraps itself in (where its own declaration is the one its
#   body finds);
# - a test that puts its whole body, usings included, in a namespace named
#   after its file (`namespace settings_test {` in settings_test.cpp) opens
#   them for itself only;
# - sources with include folders, definitions or options of their own compile
#   alone (CMake leaves them out by itself), as do those marked
#   SKIP_UNITY_BUILD_INCLUSION (here every source that includes its own .moc).
option(ORVANE_UNITY_BUILD "Compile the large targets' sources in batches (unity build)" ON)
# Larger batches parse the common headers fewer times. With clang, batches of
# 64 sources rebuilt the tree in about an eighth less CPU time than batches of
# 32, at up to 1.6 GB a batch; gcc takes more memory per batch (up to 2 GB for
# 32 sources, 3.6 GB with the sanitizers), so gcc builds keep 32.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(orvane_batch_default 64)
else()
  set(orvane_batch_default 32)
endif()
set(ORVANE_UNITY_BATCH_SIZE ${orvane_batch_default} CACHE STRING "Sources per batch of the unity build")

# Whether sources `a` and `b` (indices into the variables of
# orvane_unity_build) may share a batch as far as their using-declarations go:
# a name either declares must be declared the same way by the other, or not
# be written unqualified in it (a wrapped source's declarations inside its
# wrapper count as declaring it). Sets `out` to FALSE when they may not;
# leaves it alone otherwise. A macro: it reads and caches the caller's variables.
macro(orvane_unity_declarations_meet a b out)
  foreach(pair IN ITEMS "${a};${b}" "${b};${a}")
    list(GET pair 0 one)
    list(GET pair 1 other)
    foreach(declaration IN LISTS declared_${one})
      string(REGEX REPLACE "=.*$" "" name "${declaration}")
      if(declaration IN_LIST declared_${other} OR declaration IN_LIST inner_${other})
        continue()
      endif()
      if(name IN_LIST names_${other})
        set(${out} FALSE)
        break()
      endif()
      if(NOT DEFINED writes_${other}_${name})
        string(REGEX MATCH "[^A-Za-z0-9_:.>]${name}[^A-Za-z0-9_]" hit "${text_${other}}")
        if(hit)
          set(writes_${other}_${name} TRUE)
        else()
          set(writes_${other}_${name} FALSE)
        endif()
      endif()
      if(writes_${other}_${name})
        set(${out} FALSE)
        break()
      endif()
    endforeach()
    if(NOT ${out})
      break()
    endif()
  endforeach()
endmacro()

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
  set(alone)
  set(qmlcache)
  set(qmlcache_groups)
  foreach(src IN LISTS sources)
    if(NOT src MATCHES "\\.(cpp|cc|cxx)$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY "${source_dir}" OUTPUT_VARIABLE path)
    # The QML byte code: one generated source per QML file, each an array in a
    # namespace of its own below one private Qt header, which costs nearly all
    # of such a source's compile; they go together, 64 to a batch.
    if(path MATCHES "/\\.rcc/qmlcache/.+_(qml|js|mjs)\\.cpp$")
      math(EXPR batch "${qmlcache_count} / 64")
      math(EXPR qmlcache_count "${qmlcache_count} + 1")
      set_source_files_properties("${path}" TARGET_DIRECTORY ${target}
        PROPERTIES UNITY_GROUP "qmlcache_${batch}")
      list(APPEND qmlcache "${path}")
      list(APPEND qmlcache_groups "qmlcache_${batch}")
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
      list(APPEND alone "${path}")
      continue()
    endif()
    # Usings inside a namespace named after the source itself (a test that
    # wraps its body in `namespace <file name> {`) reach no other source.
    file(READ "${path}" text)
    list(LENGTH paths i)
    set(text_${i} "${text}")
    get_filename_component(stem "${path}" NAME_WE)
    string(FIND "${text}" "\nnamespace ${stem} {\n" wrapped)
    set(inner_${i})
    if(wrapped GREATER_EQUAL 0)
      # What it declares inside hides the same declaration another source
      # makes at file scope.
      string(SUBSTRING "${text}" ${wrapped} -1 inside)
      string(REGEX MATCHALL "\nusing +[A-Za-z_:]+ *;" inner "${inside}")
      list(TRANSFORM inner STRIP)
      list(FILTER inner EXCLUDE REGEX "^$")
      list(TRANSFORM inner REPLACE "^using +([A-Za-z_:]*::)?([A-Za-z_]+) *$" "\\2=\\1\\2")
      set(inner_${i} ${inner})
      string(SUBSTRING "${text}" 0 ${wrapped} text)
    endif()
    string(REGEX MATCHALL "\nusing +(namespace +)?[A-Za-z_:]+ *;" usings "\n${text}")
    list(TRANSFORM usings STRIP)
    list(FILTER usings EXCLUDE REGEX "^$")
    list(FILTER usings EXCLUDE REGEX "^using +namespace +(Qt::Literals|Qt::StringLiterals|std::literals|std::chrono_literals)")
    list(SORT usings)
    list(REMOVE_DUPLICATES usings)
    set(directives ${usings})
    list(FILTER directives INCLUDE REGEX "^using +namespace ")
    set(declared ${usings})
    list(FILTER declared EXCLUDE REGEX "^using +namespace ")
    # a declaration as name=target: `using a::b::f;` is f=a::b::f (the
    # semicolon ending each match is the list's separator, so no entry holds it)
    list(TRANSFORM declared REPLACE "^using +([A-Za-z_:]*::)?([A-Za-z_]+) *$" "\\2=\\1\\2")
    set(declared_${i} ${declared})
    set(names_${i} ${declared})
    list(TRANSFORM names_${i} REPLACE "=.*$" "")
    string(MD5 key "${directives}")
    set(usings_${key} "${directives}")
    list(APPEND keys ${key})
    list(APPEND paths "${path}")
    list(APPEND entries "${src}")
  endforeach()
  list(LENGTH paths n)
  if(n EQUAL 0)
    return()
  endif()
  math(EXPR last "${n} - 1")
  # The groups of sources that open the same namespaces, largest sets first.
  set(order)
  foreach(key IN LISTS keys)
    list(LENGTH usings_${key} size)
    math(EXPR rank "1000 + ${size}")
    list(APPEND order "${rank}:${key}")
  endforeach()
  list(REMOVE_DUPLICATES order)
  list(SORT order ORDER DESCENDING)
  # Each batch holds sources whose namespaces opened form a chain: every
  # source opens all that the sources before it open. A group goes into the
  # first batch with room whose smallest set (its bottom) holds the group's
  # own, and becomes its new bottom; else it starts a batch. A name one source
  # declares with `using` must not be written in another source of its batch
  # that does not declare it the same way.
  set(batch_count 0)
  foreach(entry IN LISTS order)
    string(REGEX REPLACE "^[0-9]+:" "" key "${entry}")
    foreach(i RANGE ${last})
      list(GET keys ${i} k)
      if(NOT k STREQUAL key)
        continue()
      endif()
      list(GET paths ${i} path)
      set(home -1)
      set(b 0)
      while(b LESS batch_count)
        set(fits FALSE)
        list(LENGTH members_${b} filled)
        if(filled LESS ORVANE_UNITY_BATCH_SIZE)
          set(bottom "${bottom_${b}}")
          if(NOT DEFINED holds_${bottom}_${key})
            set(holds_${bottom}_${key} TRUE)
            foreach(using IN LISTS usings_${key})
              if(NOT using IN_LIST usings_${bottom})
                set(holds_${bottom}_${key} FALSE)
                break()
              endif()
            endforeach()
          endif()
          set(fits ${holds_${bottom}_${key}})
        endif()
        if(fits AND (declared_${i} OR names_in_${b}))
          foreach(j IN LISTS members_${b})
            orvane_unity_declarations_meet(${i} ${j} fits)
            if(NOT fits)
              break()
            endif()
          endforeach()
        endif()
        if(fits)
          set(home ${b})
          break()
        endif()
        math(EXPR b "${b} + 1")
      endwhile()
      if(home EQUAL -1)
        set(home ${batch_count})
        set(members_${home})
        set(names_in_${home})
        math(EXPR batch_count "${batch_count} + 1")
      endif()
      set(bottom_${home} "${key}")
      list(APPEND members_${home} ${i})
      list(APPEND names_in_${home} ${names_${i}})
      set_source_files_properties("${path}" TARGET_DIRECTORY ${target}
        PROPERTIES UNITY_GROUP "batch_${home}")
    endforeach()
  endforeach()
  # A batch includes its sources in the target's order: smaller sets first.
  set(ordered)
  list(SORT order ORDER ASCENDING)
  foreach(entry IN LISTS order)
    string(REGEX REPLACE "^[0-9]+:" "" key "${entry}")
    foreach(i RANGE ${last})
      list(GET keys ${i} k)
      if(k STREQUAL key)
        list(GET entries ${i} e)
        list(APPEND ordered "${e}")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_ITEM sources ${ordered})
  list(APPEND sources ${ordered})
  set_property(TARGET ${target} PROPERTY SOURCES "${sources}")
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # gcc warns of a class with a member whose type is file-local (declared in
  # an anonymous namespace, or a lambda) when the class is defined, or a
  # template holding it instantiated, outside the compiled source itself: in
  # a header such a class would differ from one source including it to the
  # next. A batch includes each of its sources once, yet gcc takes them for
  # headers, so it warns of every coroutine frame that holds such a member:
  # one that runs a logging macro (Qt keeps the macro's holder in an anonymous
  # namespace) or keeps a lambda across a suspension. None of these classes
  # leaves its source.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  # the sources scripts/unity_names.py checks (the test unity_names)
  list(JOIN paths "\n" listing)
  file(WRITE "${PROJECT_BINARY_DIR}/unity/${target}.txt" "${listing}\n")
  set_property(GLOBAL APPEND PROPERTY ORVANE_UNITY_LISTS "${PROJECT_BINARY_DIR}/unity/${target}.txt")
  # The compile units, one per line (a batch's sources separated by ';'),
  # for the common headers.
  set(units "")
  math(EXPR last_batch "${batch_count} - 1")
  foreach(b RANGE ${last_batch})
    foreach(i IN LISTS members_${b})
      list(GET paths ${i} path)
      string(APPEND units "${path};")
    endforeach()
    string(APPEND units "\n")
  endforeach()
  foreach(path IN LISTS alone)
    string(APPEND units "${path}\n")
  endforeach()
  file(WRITE "${PROJECT_BINARY_DIR}/unity/${target}.units" "${units}")
  list(LENGTH alone alone_count)
  math(EXPR unit_count "${batch_count} + ${alone_count}")
  list(REMOVE_DUPLICATES qmlcache_groups)
  orvane_common_headers(${target} "${PROJECT_BINARY_DIR}/unity/${target}.units" ${unit_count}
    "${qmlcache}" "${qmlcache_groups}")
endfunction()

# moc, which AUTOMOC runs on every header that declares a QObject, follows the
# header's includes for the macros they define, and it is given every include
# folder of the target, the compiler's own (the C++ library) included. It
# needs the Qt and project headers (Qt's macros, the interfaces the project
# declares) but nothing of the C++ library, where following <memory> and
# <optional> took more than half of each run. So every target's AUTOMOC runs
# moc through a small script that leaves those folders out; its output is the
# same, byte for byte. A change to a header that many others include reruns
# moc on all of those (its dependency files list every header it read), which
# then takes less than half the time.
function(orvane_automoc_targets dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    orvane_automoc_targets("${child}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(orvane_moc_without_compiler_headers)
  if(NOT TARGET Qt6::moc OR CMAKE_HOST_WIN32)
    return()
  endif()
  get_target_property(ORVANE_MOC Qt6::moc LOCATION)
  set(dropped)
  foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    # the C++ library's folders, and the compiler's own (it alone has stdarg.h)
    if(dir MATCHES "/c\\+\\+/" OR EXISTS "${dir}/stdarg.h")
      list(APPEND dropped "-I${dir}")
    endif()
  endforeach()
  if(NOT dropped)
    return()
  endif()
  list(JOIN dropped "|" ORVANE_MOC_DROPPED)
  set(script "${PROJECT_BINARY_DIR}/moc.sh")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/moc.sh.in" "${script}" @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  orvane_automoc_targets("${PROJECT_SOURCE_DIR}" targets)
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE "${script}")
    endif()
  endforeach()
endfunction()

# What a test or bench program needs built before it runs (the programs it
# starts, the data folder), as opposed to what it compiles against. With Ninja
# these are dependencies of its link only: a dependency between targets would
# hold back every compile of the program, and its moc, until they are linked.
# The test and bench folders also set CMAKE_AUTOGEN_ORIGIN_DEPENDS off, so that
# their moc runs do not wait for the libraries they link (no header a program
# includes is generated by another target).
function(orvane_runtime_dependencies target)
  if(CMAKE_GENERATOR MATCHES "Ninja")
    foreach(dependency IN LISTS ARGN)
      set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "$<TARGET_FILE:${dependency}>")
    endforeach()
  else()
    add_dependencies(${target} ${ARGN})
  endif()
endfunction()

# A program none of whose sources declares a QObject, a gadget or a Qt
# namespace goes without moc (and uic: the project has no forms). Its moc
# step would only make an empty source, which then compiles with the
# program's precompiled header again on every change to it.
function(orvane_moc_when_needed target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  foreach(src IN LISTS sources)
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY "${dir}" OUTPUT_VARIABLE path)
    if(EXISTS "${path}")
      file(STRINGS "${path}" declares REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
      if(declares)
        return()
      endif()
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
endfunction()
