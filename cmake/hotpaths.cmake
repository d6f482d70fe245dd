# The files the tests' game runs spend their time in beyond the hot sources
# above (measured with perf on the longest game and front-end runs: the
# figures' and models' drawing, the projection and clipping of their points,
# the 3D pipeline's packets, states and pictures, the sky, the collision tests
# of every tick, and the frame sink's copies and dumps) are optimised at -O2 in
# the sanitizer builds too, still under the sanitizers.  Like the hot sources
# they stay out of every tree's unity batches.
set(PIGSKIN_HOTPATH_SOURCES
    graphics/hw/packetdraw.cpp graphics/hw/renderstate.cpp graphics/hw/texbind.cpp graphics/hw/d3dframe.cpp
    graphics/hw/picdraw.cpp graphics/objlayer.cpp graphics/palette.cpp scene/hw/unidraw.cpp scene/unipose.cpp
    scene/hw/mesh.cpp scene/hw/weatherdraw.cpp scene/proj.cpp scene/projclip.cpp scene/hw/figure.cpp
    scene/hw/figdraw.cpp scene/animbank.cpp scene/animscript.cpp onfield/coll.cpp host/framesink.cpp)
list(TRANSFORM PIGSKIN_HOTPATH_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/src/)
set_property(SOURCE ${PIGSKIN_HOTPATH_SOURCES} PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
if(PIGSKIN_SANITIZE OR PIGSKIN_FUZZ)
    set_property(SOURCE ${PIGSKIN_HOTPATH_SOURCES} APPEND PROPERTY COMPILE_OPTIONS -O2)
endif()

# In the tree that builds the tests and the fuzz targets together (the checks'
# tree, whose fuzz targets only replay their seeds) every hot file is built
# without the fuzzer's coverage: its call at each compare and counter at each
# branch were more than half of a game run's time there (a highlight run: 74 s
# of processor time with it, 32 s without).  The sanitizers stay on; the fuzz
# tree of scripts/fuzz, where the coverage guides the search, keeps it whole.
# (Coverage features off, not the fuzzer sanitizer: the precompiled headers
# stay valid.)
if(PIGSKIN_SANITIZE AND PIGSKIN_FUZZ)
    set_property(SOURCE ${PIGSKIN_HOT_SOURCES} ${PIGSKIN_HOTPATH_SOURCES} APPEND PROPERTY COMPILE_OPTIONS
                 -fno-sanitize-coverage=inline-8bit-counters,indirect-calls,trace-cmp,pc-table,stack-depth)
endif()

# In that tree the libraries' other files keep only the coverage the smoke run
# counts (the 8-bit counters and their table: its seeds are checked to reach
# more than an empty input), not the compare and indirect-call tracing that
# guides a long search: with the tracing every compare of the game's code was
# a call into the sanitizer runtime in every test that runs it.
if(PIGSKIN_SANITIZE AND PIGSKIN_FUZZ)
    foreach(lib IN LISTS PIGSKIN_LIBS PIGSKIN_HWLIBS PIGSKIN_SWLIBS)
        target_compile_options(${lib} PRIVATE -fno-sanitize-coverage=indirect-calls,trace-cmp,stack-depth)
    endforeach()
endif()
