# ccache as the compiler launcher when it is installed, set so that a clone in another folder (CI's) hits
# what an earlier build put in the cache. `root` is the checkout, for the main build and the Windows host's:
# paths under it are hashed relative to it (base dir), the build folder is not hashed, and the objects name
# files relative to it (prefix map), so that their debug information and __FILE__ hold no folder of the
# build that first put them in the cache.
function(vorbel_use_ccache root)
  find_program(CCACHE_PROGRAM ccache)
  if(NOT CCACHE_PROGRAM)
    return()
  endif()
  set(launcher env CCACHE_BASEDIR=${root} CCACHE_NOHASHDIR=true ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher} PARENT_SCOPE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher} PARENT_SCOPE)
  add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${root}=.>)
endfunction()
