# Fails when a C++ file of the tree differs from what clang-format makes of it.
# Run with cmake -P, SOURCE_DIR the top of the tree and CLANG_FORMAT the tool.
set(files "")
foreach(dir app atomicfile cli core ui simlib tests tools bench fuzz packaging)
  file(GLOB_RECURSE found "${SOURCE_DIR}/${dir}/*.cpp" "${SOURCE_DIR}/${dir}/*.h")
  list(APPEND files ${found})
endforeach()
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files}
                RESULT_VARIABLE result ERROR_VARIABLE problems)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Not formatted (run clang-format -i on these):\n${problems}")
endif()
list(LENGTH files n)
message(STATUS "${n} files formatted")
