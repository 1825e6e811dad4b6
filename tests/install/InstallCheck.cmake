# Installs the build into a fresh prefix, checks the files a desktop expects, then runs the
# installed program from an unrelated folder, and again after the whole prefix was moved: it
# must find the assets under its own prefix each time.
#   cmake -DBUILD_DIR=... -DWORK=... -P InstallCheck.cmake

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/elsewhere")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${WORK}/prefix"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status})")
endif()

foreach(file bin/ironshift share/ironshift/assets/scenes/build.json share/applications/ironshift.desktop
             share/icons/hicolor/256x256/apps/ironshift.png)
  if(NOT EXISTS "${WORK}/prefix/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(READ "${WORK}/prefix/share/applications/ironshift.desktop" desktop)
if(NOT desktop MATCHES "Exec=ironshift" OR NOT desktop MATCHES "Icon=ironshift")
  message(FATAL_ERROR "the desktop entry does not start ironshift with its icon:\n${desktop}")
endif()

function(run_installed prefix)
  execute_process(COMMAND "${prefix}/bin/ironshift" --headless --scene "The City 1" --frames 3 --data-dir "${WORK}/data"
                  WORKING_DIRECTORY "${WORK}/elsewhere" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the installed program failed (${status}):\n${out}\n${err}")
  endif()
  string(FIND "${out}" "Ran 3 frames of \"The City 1\"." ran)
  string(FIND "${out}" "Assets: ${prefix}/share/ironshift/assets\n" assets)
  if(ran EQUAL -1 OR assets EQUAL -1)
    message(FATAL_ERROR "the installed program in ${prefix} did not play from its own assets:\n${out}")
  endif()
endfunction()

run_installed("${WORK}/prefix")
file(RENAME "${WORK}/prefix" "${WORK}/moved")
run_installed("${WORK}/moved")
file(REMOVE_RECURSE "${WORK}")
