# Run by the page's build (cmake -P) once the program is linked, in the build folder:
#   FILES      the files the service worker keeps, as a list
#   TEMPLATE   sw.js.in
#   WASM       zaldor.wasm, for zaldor-program.js (the program for a page opened from disk)
# writes sw.js with the digest of FILES as its version, and zaldor-program.js.

set(digests "")
foreach(file IN LISTS FILES)
  file(SHA256 ${file} digest)
  string(APPEND digests "${file} ${digest}\n")
endforeach()
string(SHA256 all "${digests}")
string(SUBSTRING "${all}" 0 16 ZALDOR_PAGE_VERSION)
list(TRANSFORM FILES PREPEND "\"")
list(TRANSFORM FILES APPEND "\"")
list(JOIN FILES ", " ZALDOR_PAGE_FILES)
configure_file(${TEMPLATE} sw.js @ONLY)

execute_process(COMMAND base64 -w0 ${WASM} OUTPUT_VARIABLE program RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "base64 cannot read ${WASM}")
endif()
file(WRITE zaldor-program.js.tmp
  "// The program for a page opened from the disk (index.html), which can read scripts only.\n"
  "Module.page.program(\"${program}\");\n")
file(RENAME zaldor-program.js.tmp zaldor-program.js)
