// Every screen at the smallest window the program allows: nothing needs a horizontal scroll bar and every button
// is inside the window.
#include "impresion_qt.h"

#include "almacen_temporal.h"

#include "base/enrutador.h"
#include "base/registro_modulos.h"
#include "host/pantallas.h"
#include "shell/marco.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace vellisca;

namespace {

QStringList rutasDePrueba()
{
    QStringList rutas;
    for (const Modulo& modulo : modulos()) {
        rutas << QStringLiteral("#/") + modulo.id;
        for (const Herramienta& herramienta : modulo.herramientas)
            rutas << QStringLiteral("#/") + modulo.id + QStringLiteral("/") + herramienta.sub;
    }
    rutas << QStringLiteral("#/planificador/lista") << QStringLiteral("#/calendario/semana");
    rutas.removeDuplicates();
    return rutas;
}

TEST(PantallaMinima, NingunaRutaNecesitaDesplazarseALoAnchoNiCortaUnBoton)
{
    AlmacenTemporal almacen;
    Enrutador::instancia().reiniciar();
    Marco marco(&crearPantalla);
    marco.resize(1024, 680);
    marco.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&marco));
    for (const QString& ruta : rutasDePrueba()) {
        SCOPED_TRACE(ruta.toStdString());
        Enrutador::instancia().irAFragmento(ruta);
        marco.mostrarRuta(Enrutador::instancia().ruta());
        QTest::qWait(30);
        for (const QScrollArea* area : marco.findChildren<QScrollArea*>()) {
            if (area->isVisible()) {
                EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << area->metaObject()->className();
            }
        }
        for (const QAbstractButton* boton : marco.findChildren<QAbstractButton*>()) {
            if (!boton->isVisible() || boton->window() != &marco)
                continue;
            // What the student can reach: no part of the button cut at the left or right by the window or by any
            // widget around it (a scroll area's viewport, a row too narrow for it).
            const QRect enVentana(boton->mapTo(&marco, QPoint()), boton->size());
            for (const QWidget* w = boton->parentWidget(); w; w = w->parentWidget()) {
                const QRect caja(w == &marco ? QPoint() : w->mapTo(&marco, QPoint()), w->size());
                if (enVentana.left() < caja.left() || enVentana.right() > caja.right()) {
                    ADD_FAILURE() << "cut: " << (boton->text().isEmpty() ? boton->toolTip() : boton->text()).toStdString()
                                  << " by " << w->metaObject()->className() << " " << w->objectName().toStdString();
                    break;
                }
            }
        }
    }
}

} // namespace
