# Proves that the layer check catches each kind of bad include and lets the good ones through: it writes a small
# tree with planted faults, runs the check on it and compares what it reports.
#
#   cmake -DCARPETA=<scratch folder> -DCABECERAS_WIDGETS=<QtWidgets include folder> -P PruebaCapas.cmake

cmake_minimum_required(VERSION 3.25)

set(arbol "${CARPETA}/arbol")
file(REMOVE_RECURSE "${arbol}")

function(escribir ruta)
  string(JOIN "\n" texto ${ARGN})
  file(WRITE "${arbol}/${ruta}" "${texto}\n")
endfunction()

# Includes that respect the layers.
escribir(base/numeros.h "#pragma once" "#include <QString>")
escribir(store/almacen.h "#include \"base/numeros.h\"")
escribir(models/proyecto.h "#include \"store/almacen.h\"" "#include <QColor>")
escribir(modules/uno/modelo/calculo.h "#include \"models/proyecto.h\"")
escribir(shell/tarjeta.h "#include \"models/proyecto.h\"" "#include <QWidget>")
escribir(modules/uno/pantalla.cpp "#include \"modules/uno/modelo/calculo.h\"" "#include \"shell/tarjeta.h\"")
escribir(modules/dos/pantalla.h "#include \"shell/tarjeta.h\"")
escribir(host/pantallas.cpp "#include \"modules/uno/pantalla.cpp\"" "#include \"modules/dos/pantalla.h\"")

# Planted faults, one of each kind.
escribir(base/sube.h "#include \"shell/tarjeta.h\"")
escribir(store/modelo_ajeno.cpp "#include \"modules/uno/modelo/calculo.h\"")
escribir(modules/dos/vecino.cpp "#include \"modules/uno/modelo/calculo.h\"")
escribir(modules/uno/modelo/ventana.cpp "#include <QLabel>")
escribir(render/pintor.cpp "#include <QtWidgets/QWidget>")
escribir(shell/arriba.cpp "#include \"host/pantallas.cpp\"")
escribir(sueltos/nada.h "#pragma once")

execute_process(
  COMMAND ${CMAKE_COMMAND} -DRAIZ=${arbol} -DCABECERAS_WIDGETS=${CABECERAS_WIDGETS}
          -P ${CMAKE_CURRENT_LIST_DIR}/ComprobarCapas.cmake
  RESULT_VARIABLE resultado ERROR_VARIABLE salida OUTPUT_VARIABLE salida_normal)
string(APPEND salida "${salida_normal}")

if(resultado EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with planted faults:\n${salida}")
endif()

set(esperadas
  "base/sube.h: incluye shell/tarjeta.h"
  "store/modelo_ajeno.cpp: incluye modules/uno/modelo/calculo.h"
  "modules/dos/vecino.cpp: incluye modules/uno/modelo/calculo.h"
  "modules/uno/modelo/ventana.cpp: incluye <QLabel>"
  "render/pintor.cpp: incluye <QtWidgets/QWidget>"
  "shell/arriba.cpp: incluye host/pantallas.cpp"
  "sueltos/nada.h: está en una carpeta"
  "7 inclusiones rompen las capas")
foreach(esperada IN LISTS esperadas)
  string(FIND "${salida}" "${esperada}" posicion)
  if(posicion EQUAL -1)
    message(FATAL_ERROR "the check did not report \"${esperada}\":\n${salida}")
  endif()
endforeach()
message("The check reported every planted fault and nothing else")
