# headers.cmake -- the layering that the build enforces: each library of the program puts on its dependants' include
# path only the headers they may use, and on its own sources' only its own, so an include that crosses the layers
# (scene/ using shell/, or anything using the Linux layer's internals) does not build.

# Each configure lays the headers out afresh, so that a header taken off a list is gone from the include path too.
set(VZ_HEADER_ROOT ${CMAKE_BINARY_DIR}/headers)
file(REMOVE_RECURSE ${VZ_HEADER_ROOT})

# vz_library_headers(TARGET FOLDER [PUBLIC header...] [PRIVATE header...] [TESTS header...]): the headers of FOLDER
# (paths relative to it) that the library's dependants may include (PUBLIC), those that only its own sources may
# (PRIVATE), and those that only its own sources and what links TARGET_test_hooks (the tests and the benchmarks) may
# (TESTS), each included as "FOLDER/PATH". They are links into the source tree, so an edit needs no configure.
function(vz_library_headers target folder)
  cmake_parse_arguments(H "" "" "PUBLIC;PRIVATE;TESTS" ${ARGN})
  foreach(kind PUBLIC PRIVATE TESTS)
    if(NOT H_${kind})
      continue()
    endif()
    string(TOLOWER ${kind} lower)
    set(root ${VZ_HEADER_ROOT}/${target}/${lower})
    foreach(header ${H_${kind}})
      set(link ${root}/${folder}/${header})
      get_filename_component(linkFolder ${link} DIRECTORY)
      file(MAKE_DIRECTORY ${linkFolder})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder}/${header} ${link} SYMBOLIC)
    endforeach()
    if(kind STREQUAL TESTS)
      if(NOT TARGET ${target}_test_hooks)
        add_library(${target}_test_hooks INTERFACE)
      endif()
      target_include_directories(${target}_test_hooks INTERFACE ${root})
      target_include_directories(${target} PRIVATE ${root})
    else()
      target_include_directories(${target} ${kind} ${root})
    endif()
  endforeach()
endfunction()
