# The page (included from the top-level CMakeLists.txt when building with emscripten): the program as
# WebAssembly with its JavaScript, the assets and fonts as one data package, and the page's own files,
# all in PLANKFALL_WEB_OUT. The tests, benchmarks and tools stay native. docs/web.md.
set(PLANKFALL_WEB_OUT ${CMAKE_BINARY_DIR}/page CACHE PATH "Folder the page is built into")
set(PLANKFALL_WEB_FONTS /usr/share/fonts/truetype/dejavu CACHE PATH "Folder holding the game's two fonts")

# The browser's side of the platform: storage on IndexedDB, the page's lifecycle, reachability, the
# back gesture, opening addresses, the frame callback.
plankfall_sources(WEB_SRC platform/web)
add_library(plankfall_web STATIC ${WEB_SRC})
target_link_libraries(plankfall_web PUBLIC plankfall_platform)
target_link_libraries(plankfall_app PUBLIC plankfall_web)

set(WEB_DIR ${CMAKE_SOURCE_DIR}/web)
set(FONT_DEST /usr/share/fonts/truetype/dejavu)
add_executable(plankfall ${CMAKE_SOURCE_DIR}/app/main.cpp)
target_link_libraries(plankfall PRIVATE plankfall_app)
set_target_properties(plankfall PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${PLANKFALL_WEB_OUT})
target_link_options(plankfall PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sEXIT_RUNTIME=0
    # emcc's HTML minifier fails on this emscripten; the page is ours anyway.
    -sMINIFY_HTML=0
    # SDL built from its own sources calls these; only emscripten's SDL port would pull them in.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${WEB_DIR}/library-funcs.json
    "-sEXPORTED_FUNCTIONS=['_main','_htons','_ntohs']"
    -lidbfs.js
    # (SHELL: keeps the repeated option words, which CMake would merge)
    "SHELL:--js-library ${WEB_DIR}/library.js"
    "SHELL:--pre-js ${WEB_DIR}/pre.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${PLANKFALL_WEB_FONTS}/DejaVuSans.ttf@${FONT_DEST}/DejaVuSans.ttf"
    "SHELL:--preload-file ${PLANKFALL_WEB_FONTS}/DejaVuSans-Bold.ttf@${FONT_DEST}/DejaVuSans-Bold.ttf")
set_property(TARGET plankfall APPEND PROPERTY LINK_DEPENDS ${WEB_DIR}/library.js ${WEB_DIR}/pre.js)

# The page's own files beside the program.
set(PAGE_FILES index.html page.js page.css)
set(PAGE_OUT)
foreach(f IN LISTS PAGE_FILES)
    add_custom_command(OUTPUT ${PLANKFALL_WEB_OUT}/${f}
        COMMAND ${CMAKE_COMMAND} -E copy ${WEB_DIR}/${f} ${PLANKFALL_WEB_OUT}/${f}
        DEPENDS ${WEB_DIR}/${f})
    list(APPEND PAGE_OUT ${PLANKFALL_WEB_OUT}/${f})
endforeach()
add_custom_target(plankfall_page ALL DEPENDS ${PAGE_OUT})
