# Finishes the browser build's site folder once its files are in place:
#   cmake -DSITE=<site folder> -DWORKER=<service-worker.js.in> -DBROTLI=<brotli> -DGZIP=<gzip> -P WebSite.cmake
# Writes ironshift-sizes.js (the true sizes of the downloads the loading bar counts, for a
# response that is sent compressed), the service worker with this build's files and hash, and the
# precompressed copies NAME.br and NAME.gz of every file
# that compresses (not the PNGs and the icon, compressed already), which the page server sends
# where a browser takes them.
file(SIZE ${SITE}/ironshift.wasm wasm)
file(SIZE ${SITE}/ironshift.data data)
file(WRITE ${SITE}/ironshift-sizes.js
  "// Written by the build: the sizes of the downloads the loading bar counts.\n"
  "window.ironshiftSizes = { wasm: ${wasm}, data: ${data} };\n")

# service-worker.js from web/service-worker.js.in: every file of the site with its SHA-256 and type,
# and the build's hash (over those) in the name of its cache.
set(types "html=text/html" "js=text/javascript" "css=text/css" "wasm=application/wasm" "data=application/octet-stream"
    "png=image/png" "ico=image/x-icon" "webmanifest=application/manifest+json")
file(GLOB files LIST_DIRECTORIES false RELATIVE ${SITE} ${SITE}/*)
list(FILTER files EXCLUDE REGEX "(\\.br|\\.gz|^service-worker\\.js)$")
list(SORT files)
set(entries)
set(all)
foreach(name ${files})
  file(SHA256 ${SITE}/${name} digest)
  string(REGEX REPLACE "^.*\\." "" extension ${name})
  set(type application/octet-stream)
  foreach(pair ${types})
    if(pair MATCHES "^${extension}=(.*)$")
      set(type ${CMAKE_MATCH_1})
    endif()
  endforeach()
  list(APPEND entries "  ['${name}', '${digest}', '${type}']")
  string(APPEND all "${name} ${digest}\n")
endforeach()
list(JOIN entries ",\n" IRONSHIFT_FILES)
set(IRONSHIFT_FILES "[\n${IRONSHIFT_FILES},\n]")
string(SHA256 build "${all}")
string(SUBSTRING ${build} 0 16 IRONSHIFT_BUILD)
configure_file(${WORKER} ${SITE}/service-worker.js @ONLY)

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
