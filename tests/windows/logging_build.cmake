# logging_build.cmake -- vornazava-message-log: the demo with its window procedure wrapped by one that logs every
# message to messages.log, built the same way for Linux and for Windows so the two message orders can be compared.
file(GLOB VZ_LOG_SHELL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/shell/*.cpp)
list(REMOVE_ITEM VZ_LOG_SHELL_SOURCES ${CMAKE_SOURCE_DIR}/shell/window_proc.cpp)

# The demo's own procedure under another name, so that the logging one takes its place in the window class.
add_library(message_log_proc OBJECT ${CMAKE_SOURCE_DIR}/shell/window_proc.cpp)
target_compile_definitions(message_log_proc PRIVATE DemoWindowProc=RealDemoWindowProc)
target_link_libraries(message_log_proc PRIVATE platform)

if(WIN32)
  add_executable(vornazava-message-log WIN32 ${VZ_LOG_SHELL_SOURCES} ${CMAKE_SOURCE_DIR}/tests/windows/message_log.cpp
                 $<TARGET_OBJECTS:message_log_proc>)
else()
  add_executable(vornazava-message-log ${VZ_LOG_SHELL_SOURCES} ${CMAKE_SOURCE_DIR}/tests/windows/message_log.cpp
                 $<TARGET_OBJECTS:message_log_proc> $<TARGET_OBJECTS:platform_startup>)
endif()
target_link_libraries(vornazava-message-log PRIVATE scene platform data_files)
