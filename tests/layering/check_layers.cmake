# Fails when a lower layer includes a higher one. Run as
#   cmake -DROOT=<source tree> -P check_layers.cmake
# The layers, lowest first: common <- screen/emu <- screen <- window <- demo,
# tools. screen/term, the terminal front-end, is the only place curses may
# appear and may include the window layer.
if(NOT DEFINED ROOT)
  message(FATAL_ERROR "pass -DROOT=<source tree>")
endif()

set(violations "")

# Every #include of the files under ROOT/folder (skipping the subfolder
# `skip`), as "file|<name>" or "file|\"name\"".
function(collect_includes folder skip out)
  file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/${folder}/*.hpp" "${ROOT}/${folder}/*.cpp")
  set(found "")
  foreach(source IN LISTS sources)
    if(skip AND source MATCHES "^${folder}/${skip}/")
      continue()
    endif()
    file(STRINGS "${ROOT}/${source}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(line MATCHES "#[ \t]*include[ \t]*([<\"][^>\"]+[>\"])")
        list(APPEND found "${source}|${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Records each include of `folder` that does (mode FORBID) or does not (mode
# ALLOW) match `pattern`, saying why.
function(check mode folder skip pattern why)
  collect_includes("${folder}" "${skip}" includes)
  foreach(entry IN LISTS includes)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 source)
    list(GET parts 1 header)
    if(header MATCHES "${pattern}")
      set(matches TRUE)
    else()
      set(matches FALSE)
    endif()
    if((mode STREQUAL "FORBID" AND matches) OR (mode STREQUAL "ALLOW" AND NOT matches))
      list(APPEND violations "${source} includes ${header}: ${why}")
    endif()
  endforeach()
  set(violations "${violations}" PARENT_SCOPE)
endfunction()

set(curses "^<n?curses")

# Standard headers have plain lower-case names, without a dot or a folder.
check(ALLOW screen/emu "" "^(\"(common|screen/emu)/|<[a-z_]+>$)"
      "screen/emu may include only common/, screen/emu/ and the standard library")
check(FORBID screen term "^\"(window|demo|tools|screen/term)/|${curses}"
      "screen/ outside term/ may not include window/, screen/term/ or curses")
check(FORBID common "" "^\"(screen|window|demo|tools)/|${curses}"
      "common/ may not include screen/ or anything above it")
check(FORBID window "" "^\"(screen/term|demo|tools)/|${curses}"
      "window/ may not include screen/term/, demo/, tools/ or curses")

if(violations)
  list(JOIN violations "\n  " report)
  message(FATAL_ERROR "layering violated:\n  ${report}")
endif()
message(STATUS "layering holds")
