# The browser build's program and page: ironshift.js and ironshift.wasm, the assets packed into
# ironshift.data (mounted at /assets), and web/'s page beside them, all in the build folder's
# site/ and nothing else there: that folder alone is served and deployed.
set(IRONSHIFT_WEB_SITE ${CMAKE_BINARY_DIR}/site)
set(IRONSHIFT_WEB_FLAGS -fwasm-exceptions)
# The coroutine machinery is libc++ 13's experimental one (web/compat/coroutine), as it must be.
target_compile_options(ironshift_platform PUBLIC ${IRONSHIFT_WEB_FLAGS} -Wno-deprecated-experimental-coroutine)

set(web_font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
target_link_options(ironshift PRIVATE
  ${IRONSHIFT_WEB_FLAGS}
  # WebGL2 as OpenGL ES 3.0; nothing older is asked for.
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  # The page starts the program itself (web/index.html) once the data folder is mounted.
  -sMODULARIZE=1 -sEXPORT_NAME=createIronshift -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=callMain,FS,IDBFS,ccall
  -lidbfs.js -lopenal
  # SHELL: CMake would fold the second --preload-file into the first.
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  # The widgets' font, where the desktop build finds it.
  "SHELL:--preload-file ${web_font}@${web_font}")
set_target_properties(ironshift PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${IRONSHIFT_WEB_SITE})
set_property(TARGET ironshift APPEND PROPERTY LINK_DEPENDS ${web_font})

# The page and its scripts, copied beside the program.
file(GLOB IRONSHIFT_WEB_PAGE CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.html ${CMAKE_SOURCE_DIR}/web/*.js
     ${CMAKE_SOURCE_DIR}/web/*.css ${CMAKE_SOURCE_DIR}/web/*.webmanifest)
foreach(page ${IRONSHIFT_WEB_PAGE})
  get_filename_component(name ${page} NAME)
  configure_file(${page} ${IRONSHIFT_WEB_SITE}/${name} COPYONLY)
endforeach()

# The game's icon for the page, drawn by the same code as the desktop one (make-icon, run by node
# here): the tab's icon, a phone's home screen (apple-touch-icon, 192 and 512 for the manifest),
# and favicon.ico for what asks for that by name.
add_executable(make-icon ${CMAKE_SOURCE_DIR}/tools/make-icon.cpp)
target_link_libraries(make-icon PRIVATE ironshift_platform)
target_link_options(make-icon PRIVATE ${IRONSHIFT_WEB_FLAGS} -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
  # Compiled at once from the file: node's own fetch would be asked for a path otherwise.
  -sWASM_ASYNC_COMPILATION=0)
ironshift_warnings(make-icon)
set(IRONSHIFT_WEB_ICONS)
foreach(size 16 32 48 180 192 512)
  set(icon ${CMAKE_BINARY_DIR}/icons/icon-${size}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
    COMMAND node $<TARGET_FILE:make-icon> ${icon} ${size}
    DEPENDS make-icon VERBATIM)
  list(APPEND IRONSHIFT_WEB_ICONS ${icon})
endforeach()
set(IRONSHIFT_WEB_ICON_FILES ${IRONSHIFT_WEB_SITE}/favicon.ico ${IRONSHIFT_WEB_SITE}/icon-32.png
    ${IRONSHIFT_WEB_SITE}/apple-touch-icon.png ${IRONSHIFT_WEB_SITE}/icon-192.png ${IRONSHIFT_WEB_SITE}/icon-512.png)
add_custom_command(OUTPUT ${IRONSHIFT_WEB_ICON_FILES}
  COMMAND node ${CMAKE_SOURCE_DIR}/tools/web/make-ico.mjs ${IRONSHIFT_WEB_SITE}/favicon.ico
          ${CMAKE_BINARY_DIR}/icons/icon-16.png ${CMAKE_BINARY_DIR}/icons/icon-32.png ${CMAKE_BINARY_DIR}/icons/icon-48.png
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/icons/icon-32.png ${IRONSHIFT_WEB_SITE}/icon-32.png
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/icons/icon-180.png ${IRONSHIFT_WEB_SITE}/apple-touch-icon.png
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/icons/icon-192.png ${IRONSHIFT_WEB_SITE}/icon-192.png
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/icons/icon-512.png ${IRONSHIFT_WEB_SITE}/icon-512.png
  DEPENDS ${IRONSHIFT_WEB_ICONS} ${CMAKE_SOURCE_DIR}/tools/web/make-ico.mjs VERBATIM)
add_custom_target(web-icons ALL DEPENDS ${IRONSHIFT_WEB_ICON_FILES})

# The site's last step, once the program, the page and the icons are in place: the downloads'
# sizes, the service worker and every file's precompressed copies (cmake/WebSite.cmake).
find_program(IRONSHIFT_BROTLI brotli REQUIRED)
find_program(IRONSHIFT_GZIP gzip REQUIRED)
set(IRONSHIFT_WEB_PAGE_COPIES)
foreach(page ${IRONSHIFT_WEB_PAGE})
  get_filename_component(name ${page} NAME)
  list(APPEND IRONSHIFT_WEB_PAGE_COPIES ${IRONSHIFT_WEB_SITE}/${name})
endforeach()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/site.stamp
  COMMAND ${CMAKE_COMMAND} -DSITE=${IRONSHIFT_WEB_SITE} -DWORKER=${CMAKE_SOURCE_DIR}/web/service-worker.js.in
          -DBROTLI=${IRONSHIFT_BROTLI} -DGZIP=${IRONSHIFT_GZIP} -P ${CMAKE_SOURCE_DIR}/cmake/WebSite.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/site.stamp
  DEPENDS ironshift ${IRONSHIFT_WEB_ICON_FILES} ${IRONSHIFT_WEB_PAGE_COPIES} ${CMAKE_SOURCE_DIR}/cmake/WebSite.cmake
          ${CMAKE_SOURCE_DIR}/web/service-worker.js.in
  COMMENT "Finishing the site: sizes and precompressed copies" VERBATIM)
add_custom_target(web-site ALL DEPENDS ${CMAKE_BINARY_DIR}/site.stamp)
