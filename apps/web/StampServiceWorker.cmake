# Writes DIR/sw.js from SOURCE with @BUILD_ID@ replaced by a hash of the built files.
set(id "")
foreach(f tidyisles.js tidyisles.wasm tidyisles.data index.html page.js page-texts.js style.css manifest.webmanifest
    icon.svg icon-maskable.png apple-touch-icon.png)
  if(EXISTS ${DIR}/${f})
    file(MD5 ${DIR}/${f} h)
    string(APPEND id ${h})
  endif()
endforeach()
string(MD5 BUILD_ID "${id}")
string(SUBSTRING ${BUILD_ID} 0 12 BUILD_ID)
configure_file(${SOURCE} ${DIR}/sw.js @ONLY)
