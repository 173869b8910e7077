# headers.cmake -- the layering that the build enforces: each library of the program puts on its dependants' include
# path only the headers they may use, and on its own sources' only its own, so an include that crosses the layers
# (scene/ using shell/, or anything using the Linux layer's internals) does not build.

# Each configure lays the headers out afresh, so that a header taken off a list is gone from the include path too.
set(VZ_HEADER_ROOT ${CMAKE_BINARY_DIR}/headers)
file(REMOVE_RECURSE ${VZ_HEADER_ROOT})

# vz_library_headers(TARGET FOLDER [PUBLIC header...] [PRIVATE header...]): the headers of FOLDER (paths relative to
# it) that the library's dependants may include (PUBLIC) and those that only its own sources may (PRIVATE), each
# included as "FOLDER/PATH". They are links into the source tree, so an edit needs no configure.
function(vz_library_headers target folder)
  cmake_parse_arguments(H "" "" "PUBLIC;PRIVATE" ${ARGN})
  foreach(kind PUBLIC PRIVATE)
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
    target_include_directories(${target} ${kind} ${root})
  endforeach()
endfunction()
