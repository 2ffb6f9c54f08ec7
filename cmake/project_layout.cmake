# How the tree maps to targets, so that a new operator needs no build edits:
#   <area>/source/*.cpp       library code of the area
#   <area>/test/*.cpp         GoogleTest tests, one executable per test folder
#   <area>/testsupport/*.cpp  test-only helpers (encoders, counting managers), linked into tests
#   <area>/fuzz/*.cpp         libFuzzer targets, one executable per file

# Collects the files of one kind below ROOT: OUT receives the files, OUT_DIRS their folders.
function(collect_kind ROOT KIND OUT OUT_DIRS)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS "${ROOT}/*.cpp" "${ROOT}/*.h")
  list(FILTER all INCLUDE REGEX "/${KIND}/[^/]+\\.(cpp|h)$")
  set(dirs "")
  foreach(f IN LISTS all)
    get_filename_component(d "${f}" DIRECTORY)
    list(APPEND dirs "${d}")
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  list(FILTER all INCLUDE REGEX "\\.cpp$")
  set(${OUT} "${all}" PARENT_SCOPE)
  set(${OUT_DIRS} "${dirs}" PARENT_SCOPE)
endfunction()

# One GoogleTest executable for each test folder below ROOT, named after its path.
function(add_test_folders ROOT PREFIX)
  collect_kind("${ROOT}" test tests test_dirs)
  foreach(dir IN LISTS test_dirs)
    file(GLOB cases CONFIGURE_DEPENDS "${dir}/*.cpp")
    if(NOT cases)
      continue()
    endif()
    file(RELATIVE_PATH rel "${ROOT}" "${dir}")
    string(REGEX REPLACE "/test$" "" rel "${rel}")
    string(REPLACE "/" "_" name "${PREFIX}_${rel}_test")
    add_executable(${name} ${cases})
    target_link_libraries(${name} PRIVATE ${ARGN} GTest::gmock GTest::gtest_main)
    if(TARGET ${PREFIX})
      # Tests that load the deliverable the way its host does find it here.
      target_compile_definitions(${name} PRIVATE ${PREFIX}_LIBRARY_PATH="$<TARGET_FILE:${PREFIX}>")
      add_dependencies(${name} ${PREFIX})
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "OSTREL_BUILD_DIR=${CMAKE_BINARY_DIR}")
  endforeach()
endfunction()
