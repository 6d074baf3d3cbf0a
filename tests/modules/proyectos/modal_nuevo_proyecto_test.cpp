/*
 * Tests the new-project modal against a temporary store. The fixture makes the store before the
 * base window set-up and keeps it in an optional so the test can replace it. The test checks the
 * category suggestions and that the name's error waits for a first attempt. It also checks that a
 * failed creation keeps the form and shows an error toast, and that Enter then creates the project
 * with trimmed values and closes the modal.
 */
#include "impresion_qt.h"
#include "ventana_con_aviso.h"

#include "esperar.h"

#include "almacen_temporal.h"
#include "modules/proyectos/modal_nuevo_proyecto.h"
#include "shell/aviso_flotante.h"
#include "shell/campo_fecha.h"
#include "store/colecciones.h"

#include <gtest/gtest.h>

#include <QCompleter>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringListModel>
#include <QTest>

#include <optional>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

class ModalNuevoProyectoPrueba : public PruebaConVentana {
protected:
    void SetUp() override
    {
        almacen.emplace();
        PruebaConVentana::SetUp();
    }

    std::optional<AlmacenTemporal> almacen;
};

TEST_F(ModalNuevoProyectoPrueba, UnFalloAlCrearDejaElFormularioYLuegoEnterCrea)
{
    QStringList creados;
    QPointer<ModalNuevoProyecto> modal = ModalNuevoProyecto::abrirCon(
        &ventana, {QStringLiteral("Taller V"), QStringLiteral("Urbanismo")}, [&](const QString& id) { creados << id; });
    ASSERT_TRUE(modal);
    auto* sugerencias = qobject_cast<QStringListModel*>(modal->categoria()->completer()->model());
    ASSERT_NE(sugerencias, nullptr);
    EXPECT_EQ(sugerencias->stringList(), (QStringList{QStringLiteral("Taller V"), QStringLiteral("Urbanismo")}));

    QTest::keyClicks(modal->nombre(), QStringLiteral("  "));
    EXPECT_EQ(modal->mensaje(QStringLiteral("nombre")), QString()) << "the name's message waits for an attempt";
    // A name made only of spaces counts as empty.
    EXPECT_FALSE(modal->crear());
    EXPECT_EQ(modal->mensaje(QStringLiteral("nombre")), QStringLiteral("Escribe un nombre para el proyecto."));
    QTest::keyClicks(modal->nombre(), QStringLiteral("Museo"));
    EXPECT_EQ(modal->mensaje(QStringLiteral("nombre")), QString());
    QTest::keyClicks(modal->categoria(), QStringLiteral(" Taller VI "));
    modal->entrega()->setFecha(QDate(2025, 7, 1));
    modal->descripcion()->setPlainText(QStringLiteral("Sala de exposiciones"));

    // Without the store nothing is created, the failure is the error toast and the form stays as typed.
    establecerAlmacen(nullptr);
    // The typed values stay in the fields after this failure, so the later Enter reuses them.
    EXPECT_FALSE(modal->crear());
    EXPECT_EQ(aviso->texto(), QStringLiteral("La base de datos no está abierta."));
    EXPECT_EQ(aviso->tipo(), TipoMensaje::error);
    EXPECT_TRUE(creados.isEmpty());
    // A short wait gives any queued close the chance to run; the QPointer would then be null.
    QTest::qWait(20);
    ASSERT_TRUE(modal);
    EXPECT_TRUE(modal->isVisible());

    // A new temporary store replaces the old one, and the creation below is read back from it.
    almacen.emplace();
    QTest::keyClick(modal->nombre(), Qt::Key_Return);
    ASSERT_EQ(creados.size(), 1);
    const auto creado = (*almacen)->obtener(colecciones::proyectos, creados[0]);
    ASSERT_TRUE(creado);
    EXPECT_EQ(creado->datos["nombre"], "Museo");
    // The category was typed with spaces around it and is stored trimmed; the date is stored as
    // yyyy-MM-dd.
    EXPECT_EQ(creado->datos["categoria"], "Taller VI");
    EXPECT_EQ(creado->datos["entrega"], "2025-07-01");
    EXPECT_EQ(creado->datos["descripcion"], "Sala de exposiciones");
    // After success the modal closes itself, which clears the QPointer.
    EXPECT_TRUE(esperarHasta([&] { return !modal; }));
}

} // namespace
