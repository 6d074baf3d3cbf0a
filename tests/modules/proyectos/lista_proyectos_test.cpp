/*
 * Checks the project list's layout at three window sizes on the shared project-window fixture.
 * Eight projects are created; for each size the frame is resized and routed to the list. The test
 * then checks that no horizontal scroll bar shows, that actions and filters are in view, that no
 * text is cut, and how many equal-width cards share a row.
 */
#include "impresion_qt.h"

#include "esperar.h"
#include "ventana_proyectos.h"

#include "models/proyecto.h"
#include "models/repositorio_proyectos.h"
#include "modules/proyectos/lista_proyectos.h"
#include "modules/proyectos/tarjeta_proyecto.h"
#include "shell/campo_seleccion.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>

#include <algorithm>
#include <map>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

using ListaProyectosPrueba = VentanaProyectos;

// At the smallest window the program allows the list needs no sideways scrolling, its actions and filters are on
// screen and no text it writes is cut; a large window gets more cards side by side.
TEST_F(ListaProyectosPrueba, CabeEnLaVentanaMasPequenaYAprovechaLaGrande)
{
    // The first project gets a short category and the rest a long one, so a cut label would show
    // in the cards.
    for (int i = 0; i < 8; ++i)
        crearProyecto(Proyecto::desdeJson(Json{{"nombre", QStringLiteral("Proyecto de vivienda %1").arg(i).toStdString()},
                                               {"categoria", i > 0 ? "Taller de diseño arquitectónico V" : "Teoría"},
                                               {"entrega", "2027-01-20"},
                                               {"descripcion", "Vivienda multifamiliar con comercio en el primer nivel."}}));
    const struct {
        QSize ventana;
        int columnasMinimas;
    } casos[] = {{{1024, 680}, 2}, {{1280, 800}, 2}, {{2560, 1440}, 5}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(caso.ventana.width()).arg(caso.ventana.height()).toStdString());
        marco->resize(caso.ventana);
        irA(QStringLiteral("proyectos"));
        // The resize may land after the route change, so the test waits until the frame reports
        // the requested size.
        ASSERT_TRUE(esperarHasta([&] { return marco->size() == caso.ventana; }));
        QCoreApplication::processEvents();
        ListaProyectos* lista = pantalla()->lista();
        ASSERT_NE(lista, nullptr);

        EXPECT_FALSE(desplazable()->horizontalScrollBar()->isVisible());
        for (const char* nombre : {"Nuevo proyecto", "Importar proyecto", "Favoritos", "Por carpetas"})
            EXPECT_TRUE(aLaVista(boton(lista, QString::fromUtf8(nombre)), QString::fromUtf8(nombre)));
        EXPECT_TRUE(aLaVista(lista->buscador(), QStringLiteral("search")));
        EXPECT_TRUE(aLaVista(lista->categoria(), QStringLiteral("Categoría")));
        EXPECT_TRUE(aLaVista(lista->estado(), QStringLiteral("Estado")));
        EXPECT_TRUE(aLaVista(lista->orden(), QStringLiteral("Ordenar")));
        EXPECT_EQ(textosCortados(lista), QStringList());

        // Cards side by side: as many as fit, each as wide as the others.
        std::map<int, int> porFila;
        // Cards in one row share their top y in the list's coordinates, so counting cards per y
        // gives each row's length.
        for (TarjetaProyecto* tarjeta : lista->tarjetas())
            ++porFila[tarjeta->mapTo(lista, QPoint(0, 0)).y()];
        int masAncha = 0;
        for (const auto& [y, cuantas] : porFila)
            masAncha = std::max(masAncha, cuantas);
        EXPECT_GE(masAncha, caso.columnasMinimas);
        // A 1 px difference is allowed for rounding.
        for (TarjetaProyecto* tarjeta : lista->tarjetas())
            EXPECT_LE(std::abs(tarjeta->width() - lista->tarjetas().front()->width()), 1);
    }
}

} // namespace
