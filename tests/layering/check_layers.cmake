# Fails when a layer includes what lies above it. Run as
#   cmake -DROOT=<source tree> -P check_layers.cmake
# The layers, lowest first: common <- emu <- screen <- window <- term, then
# the programs. A layer's files are its folder and its public headers,
# include/popwin/<layer>/ and include/popwin/<layer>.hpp. The window layer
# reaches the machine only through the screen layer, so it may not include
# the emulated machine's headers; the emulated machine does no I/O, so it
# includes only the standard library; curses appears only in term.
if(NOT DEFINED ROOT)
  message(FATAL_ERROR "pass -DROOT=<source tree>")
endif()

set(violations "")

# Every #include of the layer's files, as "file|<name>" or "file|\"name\"".
function(collect_includes layer out)
  file(GLOB_RECURSE sources RELATIVE "${ROOT}"
    "${ROOT}/${layer}/*.hpp" "${ROOT}/${layer}/*.cpp"
    "${ROOT}/include/popwin/${layer}/*.hpp" "${ROOT}/include/popwin/${layer}.hpp")
  if(layer STREQUAL "window")
    list(APPEND sources "include/popwin/inspect.hpp")
  endif()
  set(found "")
  foreach(source IN LISTS sources)
    if(NOT EXISTS "${ROOT}/${source}")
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

# Records each include of the layer that does not match `allowed`.
function(allow layer allowed why)
  collect_includes("${layer}" includes)
  foreach(entry IN LISTS includes)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 source)
    list(GET parts 1 header)
    if(NOT header MATCHES "${allowed}")
      list(APPEND violations "${source} includes ${header}: ${why}")
    endif()
  endforeach()
  set(violations "${violations}" PARENT_SCOPE)
endfunction()

# Standard headers have plain lower-case names, without a dot or a folder.
set(std "<[a-z_]+>$")
allow(common "^(\"popwin/common/|${std})" "common may include only itself and the standard library")
allow(emu "^(\"popwin/(common|emu)/|${std})"
      "emu may include only common, emu and the standard library")
allow(screen "^(\"popwin/(common|emu|screen)/|\"popwin/(screen|machine)\\.hpp\"|\"screen/|${std})"
      "screen may include only common, emu, screen and the standard library")
allow(window
      "^(\"popwin/(common|screen|window)/|\"popwin/(screen|window|inspect)\\.hpp\"|\"window/|${std})"
      "window may include only common, screen, window and the standard library")
allow(term "^(\"popwin/|\"term/|<)" "term may not include the programs or the tests")

# Every line of the layer's files that matches `pattern`, as "file: line".
function(lines_naming layer pattern out)
  file(GLOB_RECURSE sources RELATIVE "${ROOT}"
    "${ROOT}/${layer}/*.hpp" "${ROOT}/${layer}/*.cpp"
    "${ROOT}/include/popwin/${layer}/*.hpp" "${ROOT}/include/popwin/${layer}.hpp")
  set(found "")
  foreach(source IN LISTS sources)
    # Read whole and split by hand: a semicolon or a bracket in a line would
    # otherwise split it or join it to the next as list elements.
    file(READ "${ROOT}/${source}" text)
    string(REPLACE ";" "<semicolon>" text "${text}")
    string(REPLACE "[" "<open>" text "${text}")
    string(REPLACE "]" "<close>" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    foreach(line IN LISTS lines)
      if(line MATCHES "${pattern}")
        list(APPEND found "${source}: ${line}")
      endif()
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The window layer asks the screen layer for all it needs of the machine:
# no window-layer file names it, in code or in an include.
lines_naming(window "CurrentMachine|emu::|(^|[^A-Za-z_])Machine([^A-Za-z_]|$)|popwin/machine\\.hpp"
             named)
foreach(entry IN LISTS named)
  list(APPEND violations "${entry}: the window layer names the machine")
endforeach()

# The current session is read at the edge only: by the window layer's facade
# file and the file that keeps it, by the front-end's run of a program, and
# in the screen layer's public headers by one-line facades that hand it on
# (and by the declaration of CurrentDisplay itself).
set(current "CurrentSession|CurrentDisplay|CurrentMachine|currentSession")
set(keepers "^(window/facade\\.cpp|window/current_session\\.cpp|term/run\\.cpp|include/popwin/window/session\\.hpp): ")
set(handedOn "^include/popwin/screen/[a-z_]+\\.hpp: .*([A-Za-z]+\\(CurrentDisplay\\(\\)|Display& CurrentDisplay\\(\\)<semicolon>|CurrentMachine\\(\\) { return CurrentDisplay\\(\\)\\.machine<semicolon> })")
foreach(layer common emu screen window term)
  lines_naming(${layer} "${current}" reading)
  foreach(entry IN LISTS reading)
    string(REGEX MATCH "^[^:]+: [ \t]*//" comment "${entry}")
    if(comment OR entry MATCHES "${keepers}" OR entry MATCHES "${handedOn}")
      continue()
    endif()
    list(APPEND violations "${entry}: only the facades read the current session")
  endforeach()
endforeach()

# The library's lower layers are the same source for every machine they are
# built for (the terminal's, the page's, the PC's): what differs lives in the
# machine's own target, so the only conditional they may hold is on one of
# the project's own build settings.
foreach(layer common screen window)
  lines_naming(${layer} "^[ \t]*#[ \t]*(if|ifdef|ifndef|elif)([^A-Za-z_]|$)" conditionals)
  foreach(entry IN LISTS conditionals)
    if(NOT entry MATCHES "^[^:]+: [ \t]*#[ \t]*(ifdef|ifndef)[ \t]+POPWIN_[A-Z_]+[ \t]*$")
      list(APPEND violations "${entry}: a conditional on the machine or the compiler")
    endif()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " report)
  message(FATAL_ERROR "layering violated:\n  ${report}")
endif()
message(STATUS "layering holds")
