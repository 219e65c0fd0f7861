# What keeps a build from scratch short on a small machine: a compiler cache shared by every build
# folder and clone, a fast linker, and unity builds of each folder's files.

# The compiler cache. The base directory makes paths inside the source tree relative, so that a
# clone in another folder (or a second build folder) hits the same entries; the sloppiness lets
# precompiled headers be cached. The settings ride on the launcher, so a plain
# `cmake --build` uses them as much as the scripts do.
find_program(VILMARA_CCACHE ccache)
if(VILMARA_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER
      env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${VILMARA_CCACHE})
endif()

# mold links much faster than the default linker, which counts most for the large test programs.
include(CheckLinkerFlag)
find_program(VILMARA_MOLD mold)
if(VILMARA_MOLD)
  check_linker_flag(CXX "-fuse-ld=mold" VILMARA_HAVE_MOLD)
  if(VILMARA_HAVE_MOLD)
    add_link_options(-fuse-ld=mold)
  endif()
endif()

# Unity builds: the files of one folder are compiled together in chunks of at most
# VILMARA_UNITY_CHUNK, so the Qt and standard headers are read, and their templates compiled,
# once per chunk instead of once per file. A folder's files share one translation unit, so the
# names in their anonymous namespaces must differ within the folder; across folders they may repeat.
#
# The chunks are written here rather than by CMake's own unity build, whose chunks include each
# file by its absolute path: that path reaches the compiler cache's hash and __FILE__ (every test
# assertion has one), so a clone in another folder missed the cache for every test. Ours include
# each file by its path inside the source tree, found through the tree's root on the include path,
# which the cache's base directory makes relative.
option(VILMARA_UNITY "Compile the files of each folder together (unity build)" ON)
set(VILMARA_UNITY_CHUNK 12 CACHE STRING "Most files compiled together in one unity chunk")

function(vilmara_unity target)
  if(NOT VILMARA_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(sourceDir ${target} SOURCE_DIR)
  set(folders "")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    # A file with flags of its own is compiled alone, as CMake's unity build does.
    set(own "")
    foreach(property IN ITEMS COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES
                              SKIP_UNITY_BUILD_INCLUSION HEADER_FILE_ONLY GENERATED)
      get_source_file_property(value ${source} TARGET_DIRECTORY ${target} ${property})
      if(value)
        set(own TRUE)
      endif()
    endforeach()
    if(own)
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${sourceDir} OUTPUT_VARIABLE path)
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE inTree)
    if(inTree MATCHES "^\\.\\.")
      continue()
    endif()
    cmake_path(GET inTree PARENT_PATH folder)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    list(APPEND folder_${key} ${source})
    list(APPEND inTree_${key} ${inTree})
    list(APPEND folders ${key})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(unitDir ${CMAKE_CURRENT_BINARY_DIR}/unity/${target})
  set(units "")
  foreach(key IN LISTS folders)
    list(LENGTH folder_${key} count)
    # Chunks of equal size, none above the limit.
    math(EXPR chunks "(${count} + ${VILMARA_UNITY_CHUNK} - 1) / ${VILMARA_UNITY_CHUNK}")
    math(EXPR size "(${count} + ${chunks} - 1) / ${chunks}")
    math(EXPR last "${chunks} - 1")
    foreach(chunk RANGE ${last})
      math(EXPR first "${chunk} * ${size}")
      list(SUBLIST inTree_${key} ${first} ${size} files)
      set(content "// Written by CMake: these files are compiled as one.\n")
      foreach(file IN LISTS files)
        string(APPEND content "#include \"${file}\"\n")
      endforeach()
      # Written only when it changes, so a new configure rebuilds nothing.
      file(CONFIGURE OUTPUT ${unitDir}/${key}_${chunk}.cpp CONTENT "${content}")
      list(APPEND units ${unitDir}/${key}_${chunk}.cpp)
    endforeach()
    list(REMOVE_ITEM sources ${folder_${key}})
  endforeach()
  # The chunks take the place of their files in the target. (Marking the files header-only would
  # mark them for every target of the folder, and a file may belong to two.)
  set_property(TARGET ${target} PROPERTY SOURCES ${sources} ${units})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  # GCC warns when a class derives from one in an anonymous namespace outside the main file, as
  # it would break in a header shared by several translation units; in a unity chunk every
  # file is outside the main file, and the chunk is the one translation unit.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# Precompiled headers: the Qt, standard and test headers that nearly every file of a layer
# includes. Only outside headers go in, so a change to one of ours never rebuilds them. A target
# whose compile flags match another's reuses its header instead of building its own.
option(VILMARA_PCH "Precompile the headers every file includes" ON)
set(VILMARA_PCH_CORE <QString> <QStringList> <QList> <QDate> <QDateTime> <QFile> <QFileInfo> <QDir>
    <QHash> <QSet> <QVariant> <QRegularExpression> <algorithm> <functional> <memory> <optional>
    <stdexcept> <vector>)
set(VILMARA_PCH_GUI ${VILMARA_PCH_CORE} <QApplication> <QCheckBox> <QComboBox> <QGridLayout> <QGroupBox>
    <QHBoxLayout> <QLabel> <QLineEdit> <QPlainTextEdit> <QPushButton> <QToolButton> <QVBoxLayout> <QWidget>)
set(VILMARA_PCH_TESTS ${VILMARA_PCH_GUI} <QTemporaryDir> <QTest> <gtest/gtest.h>)

# vilmara_pch(TARGET LIST) gives TARGET its own precompiled header of LIST (a list above);
# vilmara_pch(TARGET REUSE_FROM OTHER) lets it use OTHER's.
function(vilmara_pch target how)
  if(NOT VILMARA_PCH)
    return()
  endif()
  if(how STREQUAL "REUSE_FROM")
    target_precompile_headers(${target} REUSE_FROM ${ARGV2})
  else()
    target_precompile_headers(${target} PRIVATE ${${how}})
  endif()
endfunction()
