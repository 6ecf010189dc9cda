# Writes the service worker of a built site: its cache is named after a
# digest of every file it caches, so each new build replaces the old copy.
# cmake -DSITE=<dir> -DTEMPLATE=<sw.js.in> -P WebServiceWorker.cmake
set(files index.html manifest.webmanifest perch.js perch.wasm perch.data
          icons/icon-192.png icons/icon-512.png)
set(all "")
set(list "")
foreach(f ${files})
  if(NOT EXISTS ${SITE}/${f})
    message(FATAL_ERROR "the site has no ${f}")
  endif()
  file(SHA256 ${SITE}/${f} digest)
  string(APPEND all "${f}:${digest};")
  if(list)
    string(APPEND list ", ")
  endif()
  string(APPEND list "\"${f}\"")
endforeach()
string(SHA256 build "${all}")
string(SUBSTRING ${build} 0 16 PERCH_BUILD_ID)
set(PERCH_SITE_FILES "${list}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
