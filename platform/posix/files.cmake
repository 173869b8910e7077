# files.cmake -- the POSIX calls the Linux and web layers share, the regular-file open and full path names, as
# VZ_POSIX_SOURCES for each layer's list to include.
set(VZ_POSIX_SOURCES ${CMAKE_CURRENT_LIST_DIR}/open_file.cpp ${CMAKE_CURRENT_LIST_DIR}/full_path.cpp)
