# The settings file is encrypted under a key and IV that belong to each customer build.
# Neither lives in the source: give them on the command line, or a random pair is drawn
# at the first configure and kept in the cache.
function(appshell_random_ascii out_var)
  string(RANDOM LENGTH 16 ALPHABET "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789" value)
  set(${out_var} "${value}" PARENT_SCOPE)
endfunction()

if(NOT DEFINED CACHE{APPSHELL_SETTINGS_KEY})
  appshell_random_ascii(_key)
  set(APPSHELL_SETTINGS_KEY "${_key}" CACHE STRING "16 ASCII characters: AES-128 key of Setting.txt")
endif()
if(NOT DEFINED CACHE{APPSHELL_SETTINGS_IV})
  appshell_random_ascii(_iv)
  set(APPSHELL_SETTINGS_IV "${_iv}" CACHE STRING "16 ASCII characters: AES-128 IV of Setting.txt")
endif()
foreach(_name APPSHELL_SETTINGS_KEY APPSHELL_SETTINGS_IV)
  string(LENGTH "${${_name}}" _len)
  if(NOT _len EQUAL 16 OR NOT "${${_name}}" MATCHES "^[ -~]+$")
    message(FATAL_ERROR "${_name} must be 16 printable ASCII characters")
  endif()
endforeach()
