# The includes of src/ run one way: each layer of the platform includes only the layers below
# it, and no layer of the platform includes an area of the program.
#   base  <  values  <  data  <  forms, print  <  the program's areas
# forms and print stand side by side and include neither the other. Run by the build (target
# include_check) with -DSOURCE_DIR=<src> -DSTAMP=<file>; it fails naming every include that
# runs up, and touches STAMP when none does.
set(rank_base 0)
set(rank_values 1)
set(rank_data 2)
set(rank_forms 3)
set(rank_print 3)
set(program_rank 4)

function(rank_of area out)
  if(DEFINED rank_${area})
    set(${out} ${rank_${area}} PARENT_SCOPE)
  else()
    set(${out} ${program_rank} PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(faults)
foreach(file ${files})
  string(REGEX MATCH "^[^/]+" area "${file}")
  rank_of(${area} own)
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z_0-9]+/")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([a-z_0-9]+)/.*$" "\\1" to "${line}")
    if(to STREQUAL area)
      continue()
    endif()
    rank_of(${to} theirs)
    if(own LESS program_rank AND NOT theirs LESS own)
      string(STRIP "${line}" line)
      list(APPEND faults "src/${file}: ${line} (${area} is below ${to})")
    endif()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "An include runs up the layers:\n  ${text}")
endif()
file(TOUCH ${STAMP})
