# Writes the page's service worker from its template: the files it keeps, and the name of its
# cache, a digest of those files as built.
#
#   cmake -DWEB_DIR=DIR -DFILES=a|b|c -DTEMPLATE=service-worker.js -P service_worker.cmake
string(REPLACE "|" ";" files "${FILES}")
set(digests "")
set(VIVARIX_FILES "")
foreach(name ${files})
  file(SHA256 ${WEB_DIR}/${name} digest)
  string(APPEND digests "${name} ${digest}\n")
  string(APPEND VIVARIX_FILES "  '${name}',\n")
endforeach()
string(SHA256 build "${digests}")
string(SUBSTRING ${build} 0 16 VIVARIX_BUILD)
configure_file(${TEMPLATE} ${WEB_DIR}/service-worker.js @ONLY)
