# Writes the last files of a built site: the page, with the sizes of the
# game's files it downloads (for its loading bar), and the service worker,
# whose cache is named after a digest of every file it caches, so each new
# build replaces the old copy.
# cmake -DSITE=<dir> -DPAGE=<index.html.in> -DTEMPLATE=<sw.js.in> -P WebSite.cmake
set(sizes "")
foreach(f perch.js perch.wasm perch.data)
  if(NOT EXISTS ${SITE}/${f})
    message(FATAL_ERROR "the site has no ${f}")
  endif()
  file(SIZE ${SITE}/${f} size)
  if(sizes)
    string(APPEND sizes ", ")
  endif()
  string(APPEND sizes "\"${f}\": ${size}")
endforeach()
set(PERCH_FILE_SIZES "{${sizes}}")
configure_file(${PAGE} ${SITE}/index.html @ONLY)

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
