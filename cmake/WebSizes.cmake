# Writes ironshift-sizes.js beside the browser build's program: cmake -DDIR=<site folder> -P WebSizes.cmake
file(SIZE ${DIR}/ironshift.wasm wasm)
file(SIZE ${DIR}/ironshift.data data)
file(WRITE ${DIR}/ironshift-sizes.js
  "// Written by the build: the sizes of the downloads the loading bar counts.\n"
  "window.ironshiftSizes = { wasm: ${wasm}, data: ${data} };\n")
