# kumomado_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [GUI] [PROGRAM] [SYSTEM] [TIMEOUT <s>])
# Registers one Qt Test program with CTest and pins the world it runs in:
# a fixed locale and time zone, and the offscreen platform for window tests.
# PROGRAM: the test runs the built program (KUMOMADO_BINARY) without a
# display. SYSTEM: it runs the program under an X server of its own, one
# system test at a time (label system).
function(kumomado_add_test)
  cmake_parse_arguments(T "GUI;PROGRAM;SYSTEM" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  # Each test gets a private home of its own, so that nothing it writes
  # reaches the user's folders even where the test forgets to isolate itself.
  set(home "${CMAKE_BINARY_DIR}/test-homes/${T_NAME}")
  file(MAKE_DIRECTORY "${home}/config" "${home}/data" "${home}/cache" "${home}/runtime")
  file(CHMOD "${home}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set(env "LANG=C.UTF-8" "LC_ALL=C.UTF-8" "TZ=Asia/Tokyo" "HOME=${home}"
    "XDG_CONFIG_HOME=${home}/config" "XDG_DATA_HOME=${home}/data" "XDG_CACHE_HOME=${home}/cache"
    "XDG_RUNTIME_DIR=${home}/runtime")
  if(T_GUI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  if(T_PROGRAM OR T_SYSTEM)
    list(APPEND env "KUMOMADO_BINARY=$<TARGET_FILE:kumomado>")
    add_dependencies(${T_NAME} kumomado)
  endif()
  if(T_SYSTEM)
    set_tests_properties(${T_NAME} PROPERTIES LABELS system RESOURCE_LOCK xserver)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT})
endfunction()
