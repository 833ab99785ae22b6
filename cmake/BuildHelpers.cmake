# Shared build helpers.

# Warnings on for every target of ours.
# Both compilers warn of the same things: clang's -Wall also warns of a member that hides a base's
# overload, of `override` written on some members of a class and not on others, and of a class
# declared once as a struct, which gcc's does not.
function(enable_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE -Wno-overloaded-virtual -Wno-inconsistent-missing-override
      -Wno-mismatched-tags)
  endif()
endfunction()

# The Qt headers every library of ours includes, compiled once per target.
function(precompile_qt_headers target)
  target_precompile_headers(${target} PRIVATE
    <QtCore/QObject> <QtCore/QString> <QtCore/QList> <QtCore/QHash> <QtCore/QMap>
    <QtCore/QVariant> <QtCore/QJsonObject> <QtCore/QJsonArray> <QtCore/QJsonValue>
    <QtCore/QDateTime> <QtCore/QUrl> <QtCore/QByteArray> <QtCore/QPointer>
    <QtWidgets/QWidget> <functional> <memory> <optional> <vector>)
endfunction()

# Every .cpp below the given folders of the current source directory.
function(glob_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h")
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Unity builds: a library's sources are compiled a few at a time as one, so the headers they share
# are read once per batch instead of once per source (the larger part of a cold build's time).
# Errors still name the source and its line; a batch stays small so they stay readable. The sources
# that keep names of their own which another source of the library also uses, or define macros,
# are compiled alone: unity-exclusions.py finds them each time cmake runs, so that a new source
# (which moves the batches) cannot put two of them together. After a change that gives a source
# such a name, a compile error of the form "redefinition of 'x'" in a batch says to run cmake again.
# VELTMOOR_UNITY_BUILD=OFF compiles every source alone, as a check that each includes what it uses.
option(VELTMOOR_UNITY_BUILD "Compile the libraries' sources in batches (unity build)" ON)
set(VELTMOOR_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per batch in a unity build")
find_package(Python3 COMPONENTS Interpreter QUIET)
if(VELTMOOR_UNITY_BUILD AND NOT Python3_Interpreter_FOUND)
  message(STATUS "No python3: the libraries' sources are compiled one at a time")
endif()

function(unity_build target)
  if(NOT VELTMOOR_UNITY_BUILD OR NOT Python3_Interpreter_FOUND)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(paths)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.cpp$")
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir})
      list(APPEND paths ${source})
    endif()
  endforeach()
  execute_process(COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/unity-exclusions.py ${paths}
    OUTPUT_VARIABLE alone RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "unity-exclusions.py failed for ${target}")
  endif()
  string(REPLACE "\n" ";" alone "${alone}")
  list(FILTER alone EXCLUDE REGEX "^$")
  if(alone)
    set_source_files_properties(${alone} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VELTMOOR_UNITY_BATCH_SIZE})
endfunction()
