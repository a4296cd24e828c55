# Shared build helpers: compiler cache, sanitizers, precompiled Qt headers,
# one static library per subsystem folder and one CTest case per test file.

find_program(TALVEX_CCACHE ccache)
if(TALVEX_CCACHE)
  # Precompiled headers need these sloppiness flags to be cacheable.
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${TALVEX_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
endif()

if(TALVEX_ASAN)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

# One precompiled header target that every library and test reuses.
function(talvex_pch target)
  if(TARGET talvex_pch_base AND NOT target STREQUAL "talvex_pch_base")
    target_precompile_headers(${target} REUSE_FROM talvex_pch_base)
  endif()
endfunction()

# talvex_subsystem(<name> [LIBS ...] [PRIVATE_LIBS ...] [EXCLUDE file ...]): static library
# talvex_<name> from every .cpp/.h/.qrc in the calling folder; the folder's parent (src/) is the
# include root. LIBS are needed by the library's headers, PRIVATE_LIBS by its sources only.
function(talvex_subsystem name)
  cmake_parse_arguments(ARG "" "" "LIBS;PRIVATE_LIBS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc ${CMAKE_CURRENT_SOURCE_DIR}/*.ui)
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  add_library(talvex_${name} STATIC ${sources})
  target_include_directories(talvex_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(talvex_${name} PUBLIC ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  # The shared precompiled header holds every Qt module: a library that needs fewer
  # still compiles with the header's settings, without linking the modules.
  if(TARGET talvex_pch_base)
    target_compile_definitions(talvex_${name} PRIVATE
      $<TARGET_PROPERTY:talvex_pch_base,INTERFACE_COMPILE_DEFINITIONS>)
    target_include_directories(talvex_${name} SYSTEM PRIVATE
      $<TARGET_PROPERTY:talvex_pch_base,INTERFACE_INCLUDE_DIRECTORIES>)
  endif()
  talvex_pch(talvex_${name})
endfunction()

# talvex_tests(LIBS ...): one executable and one CTest case per tst_*.cpp in the
# calling folder; the label is the folder's path under tests/.
function(talvex_tests)
  cmake_parse_arguments(ARG "" "LABEL" "LIBS;ENV" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  file(RELATIVE_PATH label ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_LABEL)
    set(label ${ARG_LABEL})
  endif()
  file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_fixture.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*_fixture.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  foreach(test_source ${tests})
    get_filename_component(test_name ${test_source} NAME_WE)
    add_executable(${test_name} ${test_source} ${helpers})
    target_link_libraries(${test_name} PRIVATE Qt5::Test ${ARG_LIBS})
    target_include_directories(${test_name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    talvex_pch(${test_name})
    add_test(NAME ${test_name} COMMAND ${test_name})
    set_tests_properties(${test_name} PROPERTIES
      LABELS "${label}"
      TIMEOUT 300
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy;QT_LOGGING_RULES=qt.qpa.*=false;VELLIX_SIM_SITE=;${ARG_ENV}")
  endforeach()
endfunction()
