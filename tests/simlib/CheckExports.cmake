# Fails unless the shared library LIB defines exactly SIMINDICES, SIMSTART, SIMSTOP
# and WINMAIN
# among its dynamic symbols.
execute_process(COMMAND ${NM} -D --defined-only ${LIB}
  OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIB}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${out}")
set(names)
foreach(line ${lines})
  string(REGEX REPLACE "^[0-9a-fA-F]* *[A-Za-z] +" "" name "${line}")
  list(APPEND names ${name})
endforeach()
list(SORT names)
if(NOT names STREQUAL "SIMINDICES;SIMSTART;SIMSTOP;WINMAIN")
  message(FATAL_ERROR "exported symbols: ${names}")
endif()
