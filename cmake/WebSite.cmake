# Finishes the browser build's site folder once its files are in place:
#   cmake -DSITE=<site folder> -DBROTLI=<brotli> -DGZIP=<gzip> -P WebSite.cmake
# Writes ironshift-sizes.js (the true sizes of the downloads the loading bar counts, for a
# response that is sent compressed) and the precompressed copies NAME.br and NAME.gz of every file
# that compresses (not the PNGs and the icon, compressed already), which the page server sends
# where a browser takes them.
file(SIZE ${SITE}/ironshift.wasm wasm)
file(SIZE ${SITE}/ironshift.data data)
file(WRITE ${SITE}/ironshift-sizes.js
  "// Written by the build: the sizes of the downloads the loading bar counts.\n"
  "window.ironshiftSizes = { wasm: ${wasm}, data: ${data} };\n")

# Copies left from files that are gone or no longer compressed.
file(GLOB stale ${SITE}/*.br ${SITE}/*.gz)
if(stale)
  file(REMOVE ${stale})
endif()
file(GLOB files LIST_DIRECTORIES false ${SITE}/*)
foreach(file ${files})
  if(file MATCHES "\\.(png|ico)$")
    continue()
  endif()
  execute_process(COMMAND ${BROTLI} --quality=11 --force --output=${file}.br ${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "brotli could not compress ${file}")
  endif()
  execute_process(COMMAND ${GZIP} -9 --no-name --stdout ${file} OUTPUT_FILE ${file}.gz RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${file}")
  endif()
endforeach()
