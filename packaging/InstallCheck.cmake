# Installs the build into a fresh DESTDIR, checks the installed files against
# the expected list, then starts the installed korvoplay offscreen with
# --check-install: it must find its shipped files and the library through the
# install layout, show the splash and quit, writing nothing.
# Run with cmake -P and BUILD_DIR, WORK_DIR, PREFIX, EXPECTED (paths under the
# prefix, separated by |), BIN_DIR, DATA_DIR and LIB_DIR (the program's
# folders under the prefix).

file(REMOVE_RECURSE ${WORK_DIR})
set(dest ${WORK_DIR}/dest)
set(root ${dest}${PREFIX})
file(MAKE_DIRECTORY ${dest} ${WORK_DIR}/home ${WORK_DIR}/data ${WORK_DIR}/config ${WORK_DIR}/cache
                    ${WORK_DIR}/run)
file(CHMOD ${WORK_DIR}/run DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${dest}
          ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}")
endif()

function(installed_files var)
  file(GLOB_RECURSE all LIST_DIRECTORIES false RELATIVE ${dest} ${dest}/*)
  list(SORT all)
  set(${var} ${all} PARENT_SCOPE)
endfunction()

# Everything under the prefix, nothing beside it, exactly the expected files.
installed_files(found)
string(REPLACE "|" ";" expected "${EXPECTED}")
set(wanted)
foreach(f ${expected})
  string(REGEX REPLACE "^/" "" p "${PREFIX}/${f}")
  list(APPEND wanted ${p})
endforeach()
list(SORT wanted)
set(extra ${found})
list(REMOVE_ITEM extra ${wanted})
set(missing ${wanted})
list(REMOVE_ITEM missing ${found})
if(extra OR missing)
  string(REPLACE ";" "\n  " extra "${extra}")
  string(REPLACE ";" "\n  " missing "${missing}")
  message(FATAL_ERROR "The installed files differ from the list.\n"
                      "Installed but not listed:\n  ${extra}\nListed but not installed:\n  ${missing}")
endif()
list(LENGTH found n)
message(STATUS "${n} files installed under ${PREFIX}, as listed")

foreach(exe ${BIN_DIR}/korvoplay)
  execute_process(COMMAND test -x ${root}/${exe} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${exe} is installed without its execute permission")
  endif()
endforeach()

# The installed program, offscreen, with a home of its own and no library
# search path: it must find everything through its own location.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH
          QT_QPA_PLATFORM=offscreen HOME=${WORK_DIR}/home XDG_DATA_HOME=${WORK_DIR}/data
          XDG_CONFIG_HOME=${WORK_DIR}/config XDG_CACHE_HOME=${WORK_DIR}/cache
          XDG_RUNTIME_DIR=${WORK_DIR}/run
          ${root}/${BIN_DIR}/korvoplay --check-install
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "korvoplay --check-install gave ${rc}:\n${out}${err}")
endif()
message(STATUS "${out}")
foreach(folder ${DATA_DIR} ${LIB_DIR})
  string(FIND "${out}" "${root}/${folder}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "The installed program did not use ${root}/${folder}:\n${out}")
  endif()
endforeach()

# It wrote nothing: not in the install, not in the player's folders.
installed_files(after)
if(NOT after STREQUAL found)
  message(FATAL_ERROR "The installed program changed its install folders")
endif()
file(GLOB_RECURSE written ${WORK_DIR}/data/* ${WORK_DIR}/home/* ${WORK_DIR}/config/*)
if(written)
  message(FATAL_ERROR "--check-install wrote files: ${written}")
endif()

# Once more after the shipped settings are damaged: a clear refusal.
file(WRITE ${root}/${DATA_DIR}/bj.rul "not settings\r\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH
          QT_QPA_PLATFORM=offscreen HOME=${WORK_DIR}/home XDG_DATA_HOME=${WORK_DIR}/data
          XDG_CONFIG_HOME=${WORK_DIR}/config XDG_CACHE_HOME=${WORK_DIR}/cache
          XDG_RUNTIME_DIR=${WORK_DIR}/run
          ${root}/${BIN_DIR}/korvoplay --check-install
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
string(FIND "${err}" "${root}/${DATA_DIR}/bj.rul" at)
if(rc EQUAL 0 OR at EQUAL -1)
  message(FATAL_ERROR "A damaged shipped bj.rul was not reported (${rc}):\n${out}${err}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
