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
