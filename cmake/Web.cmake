# The web edition: the core and the batch compiled to WebAssembly with Debian's clang, lld,
# wasi-libc and wasm32 libc++ (web/CMakeLists.txt, a build of its own), and the page that runs
# them, laid out in build/web/.

set(ZENTORRA_WASI_SYSROOT_LIB /usr/lib/wasm32-wasi)
find_program(ZENTORRA_WASM_CLANG clang++-14)
find_program(ZENTORRA_WASM_LD wasm-ld-14)
find_program(ZENTORRA_NODE NAMES node nodejs)
find_package(ZLIB)
set(web_toolchain_found OFF)
# The page's tables are written by a tool of this build, which a cross build cannot run.
if(NOT CMAKE_CROSSCOMPILING AND ZENTORRA_WASM_CLANG AND ZENTORRA_WASM_LD AND EXISTS ${ZENTORRA_WASI_SYSROOT_LIB}/libc.a
   AND EXISTS ${ZENTORRA_WASI_SYSROOT_LIB}/libc++.a AND EXISTS /usr/include/fast_float/fast_float.h AND ZLIB_FOUND)
  set(web_toolchain_found ON)
endif()
option(ZENTORRA_WEB "Build the web edition into build/web/ (needs clang-14, lld-14, wasi-libc, wasm32 libc++, libfast-float-dev, zlib)"
       ${web_toolchain_found})

if(ZENTORRA_WEB)
  if(NOT web_toolchain_found)
    message(FATAL_ERROR "ZENTORRA_WEB needs clang-14, lld-14, wasi-libc, libc++-14-dev-wasm32, libc++abi-14-dev-wasm32, "
                        "libclang-rt-14-dev-wasm32, libfast-float-dev and zlib1g-dev (scripts/setup.sh installs them)")
  endif()
  set(ZENTORRA_WEB_DIR ${CMAKE_BINARY_DIR}/web)
  include(ExternalProject)
  ExternalProject_Add(zentorra_wasm
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/web
    BINARY_DIR ${CMAKE_BINARY_DIR}/web-wasm
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/WasiToolchain.cmake
               -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
               -DCMAKE_RUNTIME_OUTPUT_DIRECTORY=${ZENTORRA_WEB_DIR}
               -DZENTORRA_SOURCE_DIR=${CMAKE_SOURCE_DIR}
               -DZENTORRA_GENERATED_DIR=${PROJECT_BINARY_DIR}/generated
               -DZENTORRA_VERSION=${PROJECT_VERSION}
    # The machine is shared: two compilers at most, as for the native build.
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> -j2
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    USES_TERMINAL_BUILD ON
    BUILD_BYPRODUCTS ${ZENTORRA_WEB_DIR}/zentorra.wasm ${ZENTORRA_WEB_DIR}/zentorra-batch.wasm)

  # The tables and the module as classic scripts, which a page opened from the disk can load.
  add_executable(zentorra-web-pack ${CMAKE_SOURCE_DIR}/web/pack.cpp)
  target_link_libraries(zentorra-web-pack PRIVATE zentorra_core ZLIB::ZLIB)
  add_custom_command(OUTPUT ${ZENTORRA_WEB_DIR}/zentorra-tables.js
                     COMMAND zentorra-web-pack tables ${ZENTORRA_WEB_DIR}/zentorra-tables.js
                     DEPENDS zentorra-web-pack)
  add_custom_command(OUTPUT ${ZENTORRA_WEB_DIR}/zentorra-module.js
                     COMMAND zentorra-web-pack embed ${ZENTORRA_WEB_DIR}/zentorra.wasm ${ZENTORRA_WEB_DIR}/zentorra-module.js
                     DEPENDS zentorra-web-pack zentorra_wasm ${ZENTORRA_WEB_DIR}/zentorra.wasm)

  # The page's own files, copied beside the modules.
  set(web_files index.html zentorra.js zentorra.css gb18030.mjs zentorra-batch.mjs)
  set(web_copies)
  foreach(file ${web_files})
    add_custom_command(OUTPUT ${ZENTORRA_WEB_DIR}/${file}
                       COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/${file} ${ZENTORRA_WEB_DIR}/${file}
                       DEPENDS ${CMAKE_SOURCE_DIR}/web/${file})
    list(APPEND web_copies ${ZENTORRA_WEB_DIR}/${file})
  endforeach()
  add_custom_target(zentorra_web ALL DEPENDS ${web_copies} zentorra_wasm ${ZENTORRA_WEB_DIR}/zentorra-tables.js
                                             ${ZENTORRA_WEB_DIR}/zentorra-module.js)

  if(ZENTORRA_TESTS AND ZENTORRA_NODE)
    add_test(NAME web_batch COMMAND ${ZENTORRA_NODE} --test ${CMAKE_SOURCE_DIR}/tests/web/batch.test.mjs)
    set_tests_properties(web_batch PROPERTIES ENVIRONMENT
      "ZENTORRA_WEB_DIR=${ZENTORRA_WEB_DIR};ZENTORRA_BATCH=$<TARGET_FILE:zentorra-batch>;ZENTORRA_FIXTURES=${CMAKE_SOURCE_DIR}/tests/fixtures")
    # The page in headless Chromium where it is installed; Node 20 has its WebSocket behind a flag.
    find_program(ZENTORRA_CHROMIUM NAMES chromium chromium-browser)
    if(ZENTORRA_CHROMIUM)
      add_test(NAME web_page COMMAND ${ZENTORRA_NODE} --experimental-websocket --no-warnings --test
                                     ${CMAKE_SOURCE_DIR}/tests/web/page.test.mjs)
      # Alone, so that the browser's timings are not those of a machine busy with other tests.
      set_tests_properties(web_page PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE ENVIRONMENT
        "ZENTORRA_WEB_DIR=${ZENTORRA_WEB_DIR};ZENTORRA_CHROMIUM=${ZENTORRA_CHROMIUM};ZENTORRA_FIXTURES=${CMAKE_SOURCE_DIR}/tests/fixtures;ZENTORRA_BATCH=$<TARGET_FILE:zentorra-batch>")
    endif()
  endif()
endif()
