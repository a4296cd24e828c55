# Shared build helpers: compiler cache, sanitizers, one static library per
# subsystem folder and one CTest case per test file.
#
# No precompiled header: measured here, a header of all of Qt made each compile
# slower (every object mapped 271 MB), and a small one saved less than the
# second build it would need to prove that every file includes what it uses.

find_program(TALVEX_CCACHE ccache)
if(TALVEX_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${TALVEX_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${TALVEX_CCACHE})
endif()

if(TALVEX_ASAN)
  # Line tables only: enough for readable reports, cheap to compile and link.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -g1)
  add_link_options(-fsanitize=address,undefined)
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

# talvex_subsystem(<name> [LIBS ...] [PRIVATE_LIBS ...] [EXCLUDE file ...]): static library
# talvex_<name> from every .cpp/.h/.qrc in the calling folder; the folder's parent (src/) is
# the include root. LIBS are needed by the public headers, PRIVATE_LIBS only by the sources.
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
endfunction()

# talvex_tests(LIBS ...): one executable and one CTest case per tst_*.cpp in the
# calling folder; the label is the folder's path under tests/. The folder's shared
# helpers (*_fixture.cpp/h) are built once, as a static library the tests link.
function(talvex_tests)
  cmake_parse_arguments(ARG "" "LABEL" "LIBS;ENV" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  file(RELATIVE_PATH label ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_LABEL)
    set(label ${ARG_LABEL})
  endif()
  file(GLOB fixture_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_fixture.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*_fixture.h)
  set(folder_libs Qt5::Test ${ARG_LIBS})
  if(fixture_sources)
    string(REPLACE "/" "_" fixture_name "fixture_${label}")
    add_library(${fixture_name} STATIC ${fixture_sources})
    target_link_libraries(${fixture_name} PUBLIC ${folder_libs})
    target_include_directories(${fixture_name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    set(folder_libs ${fixture_name})
  endif()
  foreach(test_source ${tests})
    get_filename_component(test_name ${test_source} NAME_WE)
    add_executable(${test_name} ${test_source})
    target_link_libraries(${test_name} PRIVATE ${folder_libs})
    target_include_directories(${test_name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    add_test(NAME ${test_name} COMMAND ${test_name})
    # A connection Qt refuses at run time is only a warning ("QObject::connect: No such
    # signal ..."); QtTest prints every warning, so any such line fails the test.
    set_tests_properties(${test_name} PROPERTIES
      LABELS "${label}"
      FAIL_REGULAR_EXPRESSION "QObject::(connect|disconnect)"
      TIMEOUT 300
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy;QT_LOGGING_RULES=qt.qpa.*=false;VELLIX_SIM_SITE=;${ARG_ENV}")
  endforeach()
endfunction()
