# Checks that every #include in the source tree respects the layers:
#
#   base  <  files, pdf  <  store  <  models  <  modules/<id>/modelo     no widgets (vellisca_nucleo)
#   render                                                            no widgets (vellisca_render)
#   shell  <  modules/<id> (screens)  <  host                         widgets    (vellisca_ui)
#
# A folder includes only the folders below it and itself; a module reaches another module only through models/,
# store/ and routes; nothing under the widget-free folders includes a QtWidgets header.
#
#   cmake -DRAIZ=<source folder> -DCABECERAS_WIDGETS=<QtWidgets include folder> -P ComprobarCapas.cmake
#
# Prints one line per offending include and fails when there is any.

cmake_minimum_required(VERSION 3.25)

if(NOT RAIZ OR NOT IS_DIRECTORY "${RAIZ}")
  message(FATAL_ERROR "RAIZ must name the source folder to check")
endif()

# The group a path belongs to: base, files, pdf, store, models, render, shell, host, modelo:<id>, modulo:<id>,
# or raiz for the files at the top (main.cpp, precompiled headers).
function(grupo_de ruta salida)
  if(ruta MATCHES "^modules/([^/]+)/modelo/")
    set(grupo "modelo:${CMAKE_MATCH_1}")
  elseif(ruta MATCHES "^modules/([^/]+)/")
    set(grupo "modulo:${CMAKE_MATCH_1}")
  elseif(ruta MATCHES "^(base|files|pdf|store|models|render|shell|host)/")
    set(grupo "${CMAKE_MATCH_1}")
  elseif(ruta MATCHES "/")
    set(grupo "desconocido")
  else()
    set(grupo "raiz")
  endif()
  set(${salida} "${grupo}" PARENT_SCOPE)
endfunction()

# The groups a group may include, itself among them.
function(permitidos_de grupo salida)
  set(nucleo base files pdf store models)
  if(grupo STREQUAL "base")
    set(lista base)
  elseif(grupo STREQUAL "files" OR grupo STREQUAL "pdf")
    set(lista base ${grupo})
  elseif(grupo STREQUAL "store")
    set(lista base files store)
  elseif(grupo STREQUAL "models")
    set(lista ${nucleo})
  elseif(grupo MATCHES "^modelo:")
    set(lista ${nucleo} ${grupo})
  elseif(grupo STREQUAL "render")
    set(lista ${nucleo} render)
  elseif(grupo STREQUAL "shell")
    set(lista ${nucleo} render shell)
  elseif(grupo MATCHES "^modulo:(.*)$")
    set(lista ${nucleo} render shell ${grupo} "modelo:${CMAKE_MATCH_1}")
  else()
    set(lista TODO) # host/ and the top-level files put everything together
  endif()
  set(${salida} "${lista}" PARENT_SCOPE)
endfunction()

function(sin_widgets grupo salida)
  if(grupo MATCHES "^(base|files|pdf|store|models|render|modelo:.*)$")
    set(${salida} TRUE PARENT_SCOPE)
  else()
    set(${salida} FALSE PARENT_SCOPE)
  endif()
endfunction()

set(cabeceras_widgets "")
if(CABECERAS_WIDGETS AND IS_DIRECTORY "${CABECERAS_WIDGETS}")
  file(GLOB cabeceras_widgets RELATIVE "${CABECERAS_WIDGETS}" "${CABECERAS_WIDGETS}/Q*")
endif()

file(GLOB_RECURSE fuentes RELATIVE "${RAIZ}" "${RAIZ}/*.h" "${RAIZ}/*.cpp")
list(SORT fuentes)
set(faltas 0)
foreach(fuente IN LISTS fuentes)
  grupo_de("${fuente}" grupo)
  if(grupo STREQUAL "desconocido")
    message("${fuente}: está en una carpeta que no pertenece a ninguna capa")
    math(EXPR faltas "${faltas} + 1")
    continue()
  endif()
  permitidos_de("${grupo}" permitidos)
  sin_widgets("${grupo}" prohibir_widgets)

  file(STRINGS "${RAIZ}/${fuente}" inclusiones REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(linea IN LISTS inclusiones)
    if(linea MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(incluido "${CMAKE_MATCH_1}")
      if(NOT EXISTS "${RAIZ}/${incluido}" OR permitidos STREQUAL "TODO")
        continue()
      endif()
      grupo_de("${incluido}" destino)
      if(NOT destino IN_LIST permitidos AND NOT destino STREQUAL "raiz")
        message("${fuente}: incluye ${incluido} (${grupo} no puede incluir ${destino})")
        math(EXPR faltas "${faltas} + 1")
      endif()
    elseif(prohibir_widgets AND linea MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(incluido "${CMAKE_MATCH_1}")
      if(incluido MATCHES "^QtWidgets(/|$)" OR incluido IN_LIST cabeceras_widgets)
        message("${fuente}: incluye <${incluido}> (${grupo} no usa widgets)")
        math(EXPR faltas "${faltas} + 1")
      endif()
    endif()
  endforeach()
endforeach()

if(faltas GREATER 0)
  message(FATAL_ERROR "${faltas} inclusiones rompen las capas")
endif()
list(LENGTH fuentes cuantas)
message("Capas en orden: ${cuantas} archivos revisados")
