# Shared build helpers: compiler cache and allocator, sanitizers, one static library per
# subsystem folder and one CTest case per test file.
#
# Precompiled headers only with clang (talvex_precompiled_qt below): with gcc, a header
# of all of Qt made each compile slower (every object mapped 271 MB).

find_program(TALVEX_CCACHE ccache)
# The compilers allocate through tcmalloc (gperftools' minimal build) where it is
# installed: clang spends much of its time in the C library's allocator, and on tcmalloc
# compiles a unit into the same bytes in 8% less processor time (13% under the
# sanitizers, 3% unoptimised).
find_library(TALVEX_COMPILER_TCMALLOC NAMES libtcmalloc_minimal.so.4 tcmalloc_minimal)
find_program(TALVEX_ENV env)
set(talvex_compiler_launcher "")
if(TALVEX_COMPILER_TCMALLOC AND TALVEX_ENV)
  list(APPEND talvex_compiler_launcher ${TALVEX_ENV} LD_PRELOAD=${TALVEX_COMPILER_TCMALLOC})
endif()
if(TALVEX_CCACHE)
  list(APPEND talvex_compiler_launcher ${TALVEX_CCACHE})
endif()
if(talvex_compiler_launcher)
  set(CMAKE_C_COMPILER_LAUNCHER ${talvex_compiler_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${talvex_compiler_launcher})
endif()

# mold links the test folders and the program in a fraction of the default linker's time.
find_program(TALVEX_MOLD ld.mold)
if(TALVEX_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

if(TALVEX_ASAN OR TALVEX_FUZZ)
  # Line tables only: enough for readable reports, cheap to compile and link.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -g1)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TALVEX_FUZZ)
  # One clang tree serves the sanitizer cases and the fuzz targets: the fuzz targets and
  # what they link carry the fuzzer's coverage (talvex_fuzz_coverage below), and only
  # the fuzz targets link libFuzzer itself (fuzz/).
  # Undefined behaviour is reported and recovered from, as in the sanitizer cases;
  # scripts/fuzz.sh makes the first report end a fuzz run (UBSAN_OPTIONS halt_on_error).
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "The fuzz targets need clang (CMAKE_CXX_COMPILER=clang++)")
  endif()
endif()

# AUTOMOC hands moc the compiler's predefined macros (moc_predefs.h), and runs the
# compiler once per target to list them (with the target's definitions, which moc is
# given on its command line as well). The compiler's own macros are the same for every
# target: they are listed once here, and each target copies the list (the command
# AUTOMOC extends with the target's flags takes them as arguments it leaves unread).
find_program(TALVEX_SHELL sh)
if(CMAKE_CXX_COMPILER_PREDEFINES_COMMAND AND TALVEX_SHELL)
  set(talvex_predefs ${PROJECT_BINARY_DIR}/CMakeFiles/moc_predefs.h)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER_PREDEFINES_COMMAND} OUTPUT_FILE ${talvex_predefs}.new
                  RESULT_VARIABLE talvex_predefs_result ERROR_QUIET)
  if(talvex_predefs_result EQUAL 0)
    file(COPY_FILE ${talvex_predefs}.new ${talvex_predefs} ONLY_IF_DIFFERENT)
    set(CMAKE_CXX_COMPILER_PREDEFINES_COMMAND ${TALVEX_SHELL} -c "exec cat \"$0\"" ${talvex_predefs})
  endif()
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
# The test command builds with warnings as errors, so no warning lands; a user's
# build with another compiler keeps them as warnings.
option(TALVEX_WERROR "Treat compiler warnings as errors" OFF)
if(TALVEX_WERROR)
  add_compile_options(-Werror)
endif()

# Unity batches: the libraries' sources are compiled sixteen to a unit, so the large
# Qt headers are parsed once per batch instead of once per file. A batch can hide an
# include a file forgot; the header check (TALVEX_HEADER_CHECK) compiles each header
# on its own, and TALVEX_UNITY=OFF builds file by file.
option(TALVEX_UNITY "Compile the libraries in unity batches" ON)
set(TALVEX_UNITY_BATCH 16)
function(talvex_unity target)
  if(TALVEX_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TALVEX_UNITY_BATCH})
  endif()
endfunction()

# talvex_own_units(<file> ...): sources of the calling folder compiled on their own, outside
# the batches, because they share a file-local name with another source of their library.
function(talvex_own_units)
  foreach(source ${ARGN})
    set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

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
  talvex_unity(talvex_${name})
  target_include_directories(talvex_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(talvex_${name} PUBLIC ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# The longest cases start first. CTest orders the cases by the times it kept from the
# folder's earlier runs; a new build folder has none, and a case of minutes started
# among the last would hold the run up alone at its end. tests/case-costs.txt lists
# the long cases with their seconds; CTest starts the costliest first.
file(STRINGS ${PROJECT_SOURCE_DIR}/tests/case-costs.txt talvex_case_cost_lines REGEX "^[a-z]")
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/case-costs.txt)
foreach(line ${talvex_case_cost_lines})
  string(REGEX MATCH "^([a-z0-9_]+)[ \t]+([0-9]+)" matched "${line}")
  if(NOT matched)
    message(FATAL_ERROR "tests/case-costs.txt: a line is not \"<case> <seconds>\": ${line}")
  endif()
  set(TALVEX_CASE_COST_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
endforeach()

# talvex_case_cost(<case>): the case's COST from tests/case-costs.txt, if listed.
function(talvex_case_cost test_name)
  if(DEFINED TALVEX_CASE_COST_${test_name})
    set_tests_properties(${test_name} PROPERTIES COST ${TALVEX_CASE_COST_${test_name}})
  endif()
endfunction()

# talvex_tests(LIBS ... [ENV ...] [OWN_CASES tst_x ...]): one CTest case per tst_*.cpp in the
# calling folder; the label is the folder's path under tests/. The folder's shared helpers
# (*_fixture.cpp/h) are built once, as a static library the tests link. All cases of a folder
# share one executable, tests_<label>, so the subsystem libraries are linked once per folder
# rather than once per case; each case is still its own CTest case, run alone in its own
# process as `tests_<label> tst_<name>` (its main() is renamed to tst_<name>_main).
#
# The cases are compiled in batches of TALVEX_TEST_BATCH (one object library per folder,
# cases_<label>, with one moc step), so the fixture and the product headers they share are
# parsed once per batch. OWN_CASES are compiled alone, each as an object library of its own
# name: those that share a file-local name with another case of the folder, and those the
# folder's list adds sources or definitions to. Every case also has a target of its own name
# that builds the folder's runner.
set(TALVEX_TEST_BATCH 16)
function(talvex_tests)
  cmake_parse_arguments(ARG "" "LABEL" "LIBS;ENV;OWN_CASES" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  file(RELATIVE_PATH label ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_LABEL)
    set(label ${ARG_LABEL})
  endif()
  string(REPLACE "/" "_" folder_name "${label}")
  file(GLOB fixture_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_fixture.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*_fixture.h)
  set(folder_libs Qt5::Test ${ARG_LIBS})
  if(fixture_sources)
    set(fixture_name fixture_${folder_name})
    add_library(${fixture_name} STATIC ${fixture_sources})
    target_link_libraries(${fixture_name} PUBLIC ${folder_libs})
    target_include_directories(${fixture_name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    set(folder_libs ${fixture_name})
  endif()
  set(runner tests_${folder_name})
  set(TEST_DECLARATIONS "")
  set(TEST_ENTRIES "")
  set(case_targets "")
  set(batched_sources "")
  set(batch_files "")
  set(batch_text "")
  set(batch_count 0)
  set(batch_index 0)
  set(case_names "")
  # A case is included through a wrapper that renames its main() after <QtTest>; the source
  # itself stays in its target, uncompiled, for moc and the IDE. No precompiled header: with
  # the cases in batches a folder has few units, and writing the header (150 MB) cost more
  # than it saved.
  foreach(test_source ${tests})
    get_filename_component(test_name ${test_source} NAME_WE)
    list(APPEND case_names ${test_name})
    set_source_files_properties(${test_source} PROPERTIES HEADER_FILE_ONLY ON)
    set(wrapped "#define main ${test_name}_main\n#include \"${test_source}\"\n#undef main\n")
    if(test_name IN_LIST ARG_OWN_CASES)
      set(case_source ${CMAKE_CURRENT_BINARY_DIR}/${test_name}_case.cpp)
      file(CONFIGURE OUTPUT ${case_source} CONTENT "#include <QtTest>\n${wrapped}")
      add_library(${test_name} OBJECT ${case_source} ${test_source})
      list(APPEND case_targets ${test_name})
    else()
      list(APPEND batched_sources ${test_source})
      string(APPEND batch_text "${wrapped}")
      math(EXPR batch_count "${batch_count} + 1")
      if(batch_count EQUAL TALVEX_TEST_BATCH)
        set(batch_file ${CMAKE_CURRENT_BINARY_DIR}/cases_batch_${batch_index}.cpp)
        file(CONFIGURE OUTPUT ${batch_file} CONTENT "#include <QtTest>\n${batch_text}")
        list(APPEND batch_files ${batch_file})
        math(EXPR batch_index "${batch_index} + 1")
        set(batch_text "")
        set(batch_count 0)
      endif()
    endif()
    string(APPEND TEST_DECLARATIONS "int ${test_name}_main(int, char **);\n")
    string(APPEND TEST_ENTRIES "    {\"${test_name}\", ${test_name}_main},\n")
    add_test(NAME ${test_name} COMMAND ${runner} ${test_name})
    # A connection Qt refuses at run time is only a warning ("QObject::connect: No such
    # signal ..."); QtTest prints every warning, so any such line fails the test.
    set_tests_properties(${test_name} PROPERTIES
      LABELS "${label}"
      FAIL_REGULAR_EXPRESSION "QObject::(connect|disconnect)"
      TIMEOUT 300
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy;QT_LOGGING_RULES=qt.qpa.*=false;VELLIX_SIM_SITE=;${ARG_ENV}")
    talvex_case_cost(${test_name})
  endforeach()
  if(batch_count GREATER 0)
    set(batch_file ${CMAKE_CURRENT_BINARY_DIR}/cases_batch_${batch_index}.cpp)
    file(CONFIGURE OUTPUT ${batch_file} CONTENT "#include <QtTest>\n${batch_text}")
    list(APPEND batch_files ${batch_file})
  endif()
  if(batch_files)
    add_library(cases_${folder_name} OBJECT ${batch_files} ${batched_sources})
    list(INSERT case_targets 0 cases_${folder_name})
  endif()
  if(NOT case_targets)
    return()
  endif()
  foreach(case_target ${case_targets})
    target_link_libraries(${case_target} PRIVATE ${folder_libs})
    target_include_directories(${case_target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    # Included through the wrapper, a case's file-local types would count as a header's.
    target_compile_options(${case_target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endforeach()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/TestRunner.cpp.in ${CMAKE_CURRENT_BINARY_DIR}/${runner}.cpp @ONLY)
  add_executable(${runner} ${CMAKE_CURRENT_BINARY_DIR}/${runner}.cpp)
  set_target_properties(${runner} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${runner} PRIVATE ${case_targets} ${folder_libs})
  set_property(GLOBAL APPEND PROPERTY TALVEX_TEST_RUNNERS ${runner})
  if(NOT TALVEX_CORE_ONLY)
    add_dependencies(${runner} talvex_translations)
  endif()
  foreach(test_name ${case_names})
    if(NOT test_name IN_LIST ARG_OWN_CASES)
      add_custom_target(${test_name})
      add_dependencies(${test_name} ${runner})
    endif()
  endforeach()
endfunction()

# talvex_project_targets(<var>): every target the project's folders define, for the
# passes that set a property on all of them once the folders are read.
function(talvex_project_targets out)
  set(all)
  set(directories ${PROJECT_SOURCE_DIR})
  while(directories)
    list(POP_FRONT directories directory)
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    list(APPEND directories ${subdirectories})
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND all ${targets})
  endwhile()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# talvex_lean_moc(): every AUTOMOC target runs moc through cmake/lean-moc.sh, which
# gives moc the project's own include folders only, plus one header of the macros
# Qt's headers define (prepared here, once per build folder). moc otherwise reads all
# of Qt's and the standard library's headers a header includes, once per header,
# which made up most of the moc steps' time (cmake/lean-moc.py prepares the macros
# and the list of Qt's meta classes). Where the output depends on which of
# Qt's classes moc saw, the script runs Qt's moc as before (see the script);
# scripts/compare-moc.py compares both mocs' outputs for every header.
# TALVEX_LEAN_MOC=OFF runs Qt's moc directly.
option(TALVEX_LEAN_MOC "Run moc without Qt's include folders where the output is the same" ON)
function(talvex_lean_moc)
  if(NOT TALVEX_LEAN_MOC OR NOT TARGET Qt5::moc)
    return()
  endif()
  # The system's interpreter starts fastest (the pyenv shims take half a second).
  find_program(TALVEX_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
  find_program(TALVEX_PYTHON3 python3)
  if(NOT TALVEX_PYTHON3)
    return()
  endif()
  get_target_property(qt_moc Qt5::moc IMPORTED_LOCATION)
  find_package(Qt5 QUIET COMPONENTS Concurrent)
  pkg_check_modules(TALVEX_LEAN_QWT QUIET Qt5Qwt6)
  # The headers and folders of every Qt module found, and of the plot widgets.
  set(headers)
  set(folders)
  foreach(module Core Gui Widgets Sql Network Svg Test DBus Concurrent)
    if(TARGET Qt5::${module})
      list(APPEND headers Qt${module})
      get_target_property(module_folders Qt5::${module} INTERFACE_INCLUDE_DIRECTORIES)
      list(APPEND folders ${module_folders})
    endif()
  endforeach()
  if(TALVEX_LEAN_QWT_FOUND)
    foreach(folder ${TALVEX_LEAN_QWT_INCLUDE_DIRS})
      file(GLOB qwt_headers RELATIVE ${folder} ${folder}/qwt*.h)
      list(APPEND headers ${qwt_headers})
      list(APPEND folders ${folder})
    endforeach()
  endif()
  list(REMOVE_DUPLICATES folders)
  list(TRANSFORM folders PREPEND -I)
  set(flags -fPIC -std=c++${CMAKE_CXX_STANDARD})
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    list(APPEND flags -DQT_NO_DEBUG)
  endif()
  set(prepared ${PROJECT_BINARY_DIR}/CMakeFiles/lean-moc)
  set(prepare_command ${TALVEX_PYTHON3} ${PROJECT_SOURCE_DIR}/cmake/lean-moc.py --prepare ${prepared}
      --compiler ${CMAKE_CXX_COMPILER} ${flags} ${folders} ${headers})
  file(SHA1 ${PROJECT_SOURCE_DIR}/cmake/lean-moc.py script_hash)
  string(SHA1 stamp "${prepare_command};${script_hash}")
  if(NOT EXISTS ${prepared}/stamp OR NOT EXISTS ${prepared}/qt-macros.h)
    set(old_stamp "")
  else()
    file(READ ${prepared}/stamp old_stamp)
  endif()
  if(NOT old_stamp STREQUAL stamp)
    execute_process(COMMAND ${prepare_command} RESULT_VARIABLE prepare_result)
    if(NOT prepare_result EQUAL 0)
      message(STATUS "moc runs with every include folder: Qt's macros could not be listed")
      return()
    endif()
    file(WRITE ${prepared}/stamp "${stamp}")
  endif()
  file(WRITE ${prepared}/bin/moc.in
       "#!/bin/sh\nexec /bin/sh '${PROJECT_SOURCE_DIR}/cmake/lean-moc.sh' --moc '${qt_moc}' "
       "--prepared '${prepared}' --own '${PROJECT_SOURCE_DIR}' --own '${PROJECT_BINARY_DIR}' \"$@\"\n")
  file(COPY_FILE ${prepared}/bin/moc.in ${prepared}/bin/moc ONLY_IF_DIFFERENT)
  file(CHMOD ${prepared}/bin/moc PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
       GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  talvex_project_targets(targets)
  foreach(target ${targets})
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_property(TARGET ${target} PROPERTY AUTOMOC_EXECUTABLE ${prepared}/bin/moc)
    endif()
  endforeach()
endfunction()

# talvex_precompiled_qt(): with clang, the Qt headers nearly every unit includes are
# compiled once per build folder, into one precompiled header for the libraries, tools
# and benchmarks and one with QtTest for the tests, and every unit reads them instead of
# parsing them again (a quarter of a unit's compile). Like the unity batches this can
# hide an include a source forgot; the header check compiles each header without them.
# Units built with hidden visibility (the shared stand-ins, the play plug-in) cannot read
# them and parse as before. TALVEX_PCH=OFF turns them off.
option(TALVEX_PCH "Precompile the Qt headers every unit uses (clang)" ON)
set(TALVEX_PCH_HEADERS
    <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QVector>
    <QtCore/QMap> <QtCore/QHash> <QtCore/QVariant> <QtCore/QDateTime> <QtCore/QTimer>
    <QtCore/QDebug> <QtCore/QLoggingCategory> <QtCore/QFile> <QtCore/QDir>
    <QtGui/QPainter> <QtGui/QPixmap> <QtGui/QIcon>
    <QtWidgets/QWidget> <QtWidgets/QLabel> <QtWidgets/QPushButton> <QtWidgets/QBoxLayout>)
function(talvex_precompiled_qt)
  if(NOT TALVEX_PCH OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  set(empty ${PROJECT_BINARY_DIR}/CMakeFiles/talvex_pch.cpp)
  file(CONFIGURE OUTPUT ${empty} CONTENT "// The precompiled headers' own unit.\n")
  add_library(talvex_pch_qt OBJECT ${empty})
  target_link_libraries(talvex_pch_qt PRIVATE Qt5::Widgets)
  target_precompile_headers(talvex_pch_qt PRIVATE ${TALVEX_PCH_HEADERS})
  add_library(talvex_pch_test OBJECT ${empty})
  target_link_libraries(talvex_pch_test PRIVATE Qt5::Widgets Qt5::Test)
  target_precompile_headers(talvex_pch_test PRIVATE ${TALVEX_PCH_HEADERS} <QtTest/QtTest>)
  set_target_properties(talvex_pch_qt talvex_pch_test PROPERTIES AUTOMOC OFF)
  # Without the header's time in it, a header the compiler cache restores into another
  # build folder (same headers, other times) still counts as current.
  target_compile_options(talvex_pch_qt PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  target_compile_options(talvex_pch_test PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  # The same for the cases, which compile unoptimised (talvex_unoptimised_tests below):
  # a header is read only by units of its own optimisation level.
  add_library(talvex_pch_case OBJECT ${empty})
  target_link_libraries(talvex_pch_case PRIVATE Qt5::Widgets Qt5::Test)
  target_precompile_headers(talvex_pch_case PRIVATE ${TALVEX_PCH_HEADERS} <QtTest/QtTest>)
  set_target_properties(talvex_pch_case PROPERTIES AUTOMOC OFF)
  target_compile_options(talvex_pch_case PRIVATE "SHELL:-Xclang -fno-pch-timestamp" -O0)

  talvex_project_targets(targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
    if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$" OR visibility STREQUAL "hidden"
       OR target MATCHES "^talvex_pch_")
      continue()
    endif()
    # In the fuzz tree the libraries' header is built optimised and with the fuzzer's
    # coverage, which the unreached libraries go without (talvex_fuzz_coverage): they
    # parse the Qt headers themselves, unoptimised still in less than half the time.
    if(TALVEX_FUZZ AND target IN_LIST TALVEX_FUZZ_UNREACHED)
      continue()
    endif()
    get_target_property(source_dir ${target} SOURCE_DIR)
    if(source_dir MATCHES "^${PROJECT_SOURCE_DIR}/tests(/|$)")
      if(target MATCHES "^fixture_")
        target_precompile_headers(${target} REUSE_FROM talvex_pch_test)
      else()
        target_precompile_headers(${target} REUSE_FROM talvex_pch_case)
      endif()
    else()
      target_precompile_headers(${target} REUSE_FROM talvex_pch_qt)
    endif()
  endforeach()
endfunction()

# talvex_fuzz_coverage(): the fuzzer's coverage for the fuzz targets and every library
# they link, and the precompiled header those libraries read. The sanitizer cases, their
# fixtures and the simulator are not fuzzed: the coverage would only cost compile time
# there (the libraries they share with the fuzz targets keep it).
#
# TALVEX_FUZZ_UNREACHED: libraries the fuzzed ones link whose code no target runs. The
# simulated logic library and the device configuration dialog are called only through
# the object the client's start makes (CCommon), which no target makes; the simulator's
# readers the targets fuzz are compiled into them from their sources (fuzz/). Their
# coverage cost compile time and slowed the sanitizer cases, which run the simulator.
# The video grid and the plan view pages are windows the client's areas show: the
# targets link them only through playback and the video wall, and neither the targets
# nor the readers they call include a header of theirs.
set(TALVEX_FUZZ_UNREACHED Vellix Kavrin talvex_videogrid talvex_planview)
function(talvex_fuzz_coverage)
  if(NOT TALVEX_FUZZ)
    return()
  endif()
  get_property(targets DIRECTORY ${PROJECT_SOURCE_DIR}/fuzz PROPERTY BUILDSYSTEM_TARGETS)
  talvex_linked_targets(covered ${targets} SKIP ${TALVEX_FUZZ_UNREACHED})
  if(TARGET talvex_pch_qt)
    list(APPEND covered talvex_pch_qt)
  endif()
  foreach(target ${covered})
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endforeach()
  # What no fuzz target runs (the sanitizer cases' own code, their fixtures and the
  # precompiled header they read) compiles unoptimised: the sanitizers check it the
  # same, and its compile takes half the time.
  talvex_project_targets(targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$"
       AND NOT target IN_LIST covered)
      target_compile_options(${target} PRIVATE -O0)
    endif()
  endforeach()
endfunction()

# talvex_unoptimised_tests(): the cases compile unoptimised, in two fifths of the time.
# They drive the libraries, which keep the build's optimisation. The folders' fixtures
# keep it too: the sequences' judges compute there, four times as long unoptimised.
#
# An inline function or template both a case and a library use is compiled into each,
# and the linker keeps the first copy on its command line: the case's unoptimised one,
# which the library's code would then call. With mold, which reads static libraries
# wherever they stand, a test program names its libraries before its own objects, so
# the libraries' copies are kept and the code under test runs as optimised as it ships.
function(talvex_unoptimised_tests)
  talvex_test_targets(targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$" OR target MATCHES "^fixture_")
      continue()
    endif()
    target_compile_options(${target} PRIVATE -O0)
    if(type STREQUAL "EXECUTABLE" AND TALVEX_MOLD)
      get_target_property(direct ${target} LINK_LIBRARIES)
      talvex_linked_targets(linked ${direct})
      set(libraries)
      foreach(library ${linked})
        get_target_property(type ${library} TYPE)
        if(type STREQUAL "STATIC_LIBRARY")
          list(APPEND libraries $<TARGET_FILE:${library}>)
        endif()
      endforeach()
      target_link_options(${target} BEFORE PRIVATE ${libraries})
    endif()
  endforeach()
endfunction()

# talvex_test_allocator(): the test programs allocate through tcmalloc (gperftools'
# minimal build) where it is installed. The cases make and drop small objects by the
# million (the sequences' histories, models and widgets built per seed); on the C
# library's allocator the suite took 465 processor-seconds, on tcmalloc 353. Only the
# test programs' own processes: the client programs a case starts, the tools and the
# benchmarks keep the system's allocator, as the client ships. Not in a sanitizer
# tree, whose allocator is the sanitizer's.
function(talvex_test_allocator)
  if(TALVEX_ASAN OR TALVEX_FUZZ)
    return()
  endif()
  pkg_check_modules(TALVEX_TCMALLOC QUIET IMPORTED_TARGET libtcmalloc_minimal)
  if(NOT TALVEX_TCMALLOC_FOUND)
    message(STATUS "The test programs use the system's allocator: libtcmalloc_minimal is missing")
    return()
  endif()
  talvex_test_targets(targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_libraries(${target} PRIVATE PkgConfig::TALVEX_TCMALLOC)
    endif()
  endforeach()
endfunction()

# talvex_test_targets(<var>): the targets the folders under tests/ define.
function(talvex_test_targets out)
  talvex_project_targets(targets)
  set(found)
  foreach(target ${targets})
    get_target_property(source_dir ${target} SOURCE_DIR)
    if(source_dir MATCHES "^${PROJECT_SOURCE_DIR}/tests(/|$)")
      list(APPEND found ${target})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# talvex_linked_targets(<var> <target>... [SKIP <target>...]): the given targets and the
# project's own targets they link, directly or through others, nearest first (no imported,
# interface or utility ones). A SKIP target is neither listed nor followed.
function(talvex_linked_targets out)
  cmake_parse_arguments(ARG "" "" "SKIP" ${ARGN})
  set(queue ${ARG_UNPARSED_ARGUMENTS})
  set(found)
  while(queue)
    list(POP_FRONT queue target)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" target "${target}")
    if(NOT TARGET ${target})
      continue()
    endif()
    get_target_property(aliased ${target} ALIASED_TARGET)
    if(aliased)
      set(target ${aliased})
    endif()
    get_target_property(imported ${target} IMPORTED)
    get_target_property(type ${target} TYPE)
    if(imported OR target IN_LIST found OR type MATCHES "^(INTERFACE_LIBRARY|UTILITY)$" OR target IN_LIST ARG_SKIP)
      continue()
    endif()
    list(APPEND found ${target})
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(libraries ${target} ${property})
      if(libraries)
        list(APPEND queue ${libraries})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
