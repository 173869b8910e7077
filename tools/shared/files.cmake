# files.cmake -- the whole-file writing the tools share, with each system's own calls beside it, as
# VZ_TOOL_FILE_SOURCES for the tools' lists to include.
set(VZ_TOOL_FILE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/part_file.cpp ${CMAKE_CURRENT_LIST_DIR}/whole_file.cpp)
if(WIN32)
  list(APPEND VZ_TOOL_FILE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/windows/system_file.cpp)
else()
  list(APPEND VZ_TOOL_FILE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/linux/system_file.cpp)
endif()
