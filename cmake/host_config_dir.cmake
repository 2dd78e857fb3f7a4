# Run by `cmake --install` before the plug-in is copied. Unless --prefix named another
# directory, the install prefix becomes the host configuration directory, found as the
# plug-in finds it: HOXA_CONFIG_HOME; else ".hoxa" in the home directory when that exists;
# else ".verdane" there. The home directory is HOXA_HOME, else VERDANE_HOME, else HOME.
if(CMAKE_INSTALL_PREFIX STREQUAL configured_prefix)
  if(NOT "$ENV{HOXA_CONFIG_HOME}" STREQUAL "")
    set(CMAKE_INSTALL_PREFIX "$ENV{HOXA_CONFIG_HOME}")
  else()
    foreach(variable HOXA_HOME VERDANE_HOME HOME)
      if(NOT "$ENV{${variable}}" STREQUAL "")
        set(home "$ENV{${variable}}")
        break()
      endif()
    endforeach()
    if(NOT home)
      message(FATAL_ERROR "No home directory: set HOXA_CONFIG_HOME, or give --prefix")
    endif()
    if(EXISTS "${home}/.hoxa")
      set(CMAKE_INSTALL_PREFIX "${home}/.hoxa")
    else()
      set(CMAKE_INSTALL_PREFIX "${home}/.verdane")
    endif()
  endif()
endif()
message(STATUS "Host configuration directory: ${CMAKE_INSTALL_PREFIX}")
# Directories made on the way are owner-only, as the plug-in makes them.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
