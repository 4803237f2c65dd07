# Run with cmake -P: docs/api.md must name every call that a header under
# include/popwin declares for its users, as `Name(`, and every link of it
# into docs/behaviour.md must lead to a heading there. Calls of a detail
# namespace and private members are no one's to call and are not looked for.
cmake_minimum_required(VERSION 3.25)

foreach(name SOURCE_DIR)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "${name} is not set")
  endif()
endforeach()

file(READ "${SOURCE_DIR}/docs/api.md" api)
file(READ "${SOURCE_DIR}/docs/behaviour.md" behaviour)

# A declaration, at namespace scope or of a class member (the house style
# indents those by 0 and 2; bodies and continued lines lie deeper): optional
# attributes and specifiers, a return type unless it is a constructor, then
# the name and its opening parenthesis.
set(specifiers "((inline|constexpr|static|explicit|extern|friend)[ ]+)*")
set(returnType "([A-Za-z_][A-Za-z0-9_:<>,]*[ ]*[&*]*[ ]+[&*]?)?")
set(declaration "^(  )?(\\[\\[[^]]*\\]\\][ ]*)?${specifiers}${returnType}([A-Z][A-Za-z0-9]*)\\(")
set(statement "^[ \t]*(return|case|if|for|while|switch|else|do|delete|throw)[ \t({]")

file(GLOB_RECURSE headers RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/include/popwin/*.hpp")
list(SORT headers)
set(missing "")
set(found 0)
foreach(header IN LISTS headers)
  file(STRINGS "${SOURCE_DIR}/${header}" lines)
  set(hidden OFF)
  foreach(line IN LISTS lines)
    if(line MATCHES "^namespace detail" OR line MATCHES "^[ \t]*private:")
      set(hidden ON)
    elseif(line MATCHES "^}  // namespace detail" OR line MATCHES "^[ \t]*public:" OR
           line MATCHES "^};")
      set(hidden OFF)
    endif()
    if(hidden OR line MATCHES "^[ \t]*//" OR line MATCHES "${statement}")
      continue()
    endif()
    if(line MATCHES "${declaration}")
      set(call "${CMAKE_MATCH_6}")
      math(EXPR found "${found} + 1")
      string(FIND "${api}" "${call}(" at)
      if(at EQUAL -1)
        list(APPEND missing "${call}, declared in ${header}")
      endif()
    endif()
  endforeach()
endforeach()
if(found LESS 50)
  message(FATAL_ERROR "only ${found} declarations found under include/popwin: the check is blind")
endif()
if(missing)
  list(REMOVE_DUPLICATES missing)
  string(REPLACE ";" "\n  " missing "${missing}")
  message(FATAL_ERROR "docs/api.md does not list these public calls (give each a line):\n"
    "  ${missing}")
endif()

# The headings of behaviour.md as their links name them: lower case, blanks
# as hyphens, other punctuation dropped.
set(anchors "")
string(REGEX MATCHALL "\n#+ [^\n]+" headings "\n${behaviour}")
foreach(heading IN LISTS headings)
  string(REGEX REPLACE "^\n#+ " "" heading "${heading}")
  string(TOLOWER "${heading}" anchor)
  string(REGEX REPLACE "[^a-z0-9 _-]" "" anchor "${anchor}")
  string(REPLACE " " "-" anchor "${anchor}")
  list(APPEND anchors "${anchor}")
endforeach()
string(REGEX MATCHALL "behaviour\\.md#[a-z0-9_-]+" links "${api}")
list(REMOVE_DUPLICATES links)
foreach(link IN LISTS links)
  string(REPLACE "behaviour.md#" "" anchor "${link}")
  if(NOT anchor IN_LIST anchors)
    message(FATAL_ERROR "docs/api.md links to ${link}, a heading docs/behaviour.md lacks")
  endif()
endforeach()
