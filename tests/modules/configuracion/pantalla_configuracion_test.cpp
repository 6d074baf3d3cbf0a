/*
 * Tests the settings service and the configuration screen over a temporary store.
 * AjustesConectados wires the settings singleton to that store for the life of one test and
 * disconnects it afterwards. The fixture also installs a platform whose file services are
 * scripted, so each save or open dialog answers with a path the test has queued. The tests cover
 * defaults, keeping unknown fields, failed saves, backup names and labels, exporting and importing
 * backups, refusing bad files, refreshing controls after an import, and restoring or emptying the
 * trash.
 */
#include "impresion_qt.h"

#include "esperar.h"

#include "almacen_temporal.h"
#include "base/ajustes.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "files/servicios_guionizados.h"
#include "modules/configuracion/pantalla_configuracion.h"
#include "shell/apariencia.h"
#include "shell/aviso_flotante.h"
#include "shell/campo_seleccion.h"
#include "shell/dialogo_confirmacion.h"
#include "shell/preguntar.h"

#include <gtest/gtest.h>

#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimeZone>

#include <stdexcept>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

// The settings service on a temporary store, as the program connects it. The connection ends with the test, so
// no later test writes its settings into a store that no longer exists.
class AjustesConectados {
public:
    // The reader returns the general settings record or nothing, and the writer replaces it; both
    // lambdas capture the store by reference, so this object must not outlive it.
    explicit AjustesConectados(Almacen& almacen)
    {
        Ajustes::instancia().setAlmacenamiento(
            [&almacen]() -> std::optional<Json> {
                const auto registro = almacen.obtener(QStringLiteral("ajustes"), QStringLiteral("general"));
                return registro ? std::optional(registro->datos) : std::nullopt;
            },
            [&almacen](const Json& registro) {
                almacen.guardar(QStringLiteral("ajustes"), QStringLiteral("general"), registro);
            });
        // Loading right after connecting reads this store's record into the singleton.
        Ajustes::instancia().cargar();
    }
    ~AjustesConectados() { Ajustes::instancia().setAlmacenamiento({}, {}); }
    // Copies are refused, since destroying one would disconnect the singleton while the other is
    // still in use.
    AjustesConectados(const AjustesConectados&) = delete;
    AjustesConectados& operator=(const AjustesConectados&) = delete;
};

// With no stored record, loading still counts as done and every value takes its default.
TEST(Ajustes, SinRegistroValenLosPredeterminados)
{
    AlmacenTemporal almacen;
    const AjustesConectados conexion(*almacen);
    const Ajustes& ajustes = Ajustes::instancia();
    EXPECT_TRUE(ajustes.cargado());
    EXPECT_EQ(ajustes.tema(), NombreTema::claro);
    EXPECT_EQ(ajustes.tamano(), TamanoInterfaz::normal);
    EXPECT_FALSE(ajustes.lateralPlegada());
    EXPECT_TRUE(ajustes.mascotaVisible());
    EXPECT_TRUE(ajustes.mascotaAnimada());
    EXPECT_TRUE(ajustes.mascotaRecordatorios());
    EXPECT_EQ(ajustes.escalaPreferida(), 100);
}

// A field the settings do not know is read with the record and written back on each change.
TEST(Ajustes, UnCampoDeOtraVersionSobreviveACadaCambio)
{
    AlmacenTemporal almacen;
    almacen->guardar(QStringLiteral("ajustes"), QStringLiteral("general"),
                     Json{{"tema", "oscuro"}, {"novedad", {{"a", 1}}}});
    const AjustesConectados conexion(*almacen);
    EXPECT_EQ(Ajustes::instancia().tema(), NombreTema::oscuro);
    Ajustes::instancia().cambiar({{"tamano", "grande"}});
    const Json guardado = almacen->obtener(QStringLiteral("ajustes"), QStringLiteral("general"))->datos;
    EXPECT_EQ(guardado["novedad"]["a"], 1);
    EXPECT_EQ(guardado["tamano"], "grande");
    EXPECT_EQ(guardado["tema"], "oscuro");
    EXPECT_EQ(guardado["mascotaVisible"], true); // the whole record is written
    // The singleton keeps its values after the test, so the theme and size go back to their
    // defaults here.
    Ajustes::instancia().cambiar({{"tema", "claro"}, {"tamano", "normal"}});
}

TEST(Ajustes, UnGuardadoFallidoSeAnunciaYElCambioSeQueda)
{
    // There is no record to read, and the writer always throws.
    Ajustes::instancia().setAlmacenamiento([] { return std::optional<Json>(); },
                                           [](const Json&) { throw std::runtime_error("disco lleno"); });
    Ajustes::instancia().cargar();
    // QSignalSpy counts only from when it is created, so only the change below is counted.
    QSignalSpy fallos(&Ajustes::instancia(), &Ajustes::guardadoFallido);
    Ajustes::instancia().cambiar({{"nombre", "Ana"}});
    ASSERT_EQ(fallos.size(), 1);
    EXPECT_EQ(fallos[0][0].toString(), QStringLiteral("disco lleno"));
    // The failed write does not undo the change in memory.
    EXPECT_EQ(Ajustes::instancia().nombre(), QStringLiteral("Ana"));
    // Disconnected and reloaded so later tests start without this name or the throwing writer.
    Ajustes::instancia().setAlmacenamiento({}, {});
    Ajustes::instancia().cargar();
}

TEST(PantallaConfiguracion, NombreDelRespaldoPorFechaUtc)
{
    // 20:00 in Lima on the last day of the year is already the next year in UTC.
    const QDateTime lima(QDate(2025, 12, 31), QTime(20, 0), QTimeZone(QByteArrayLiteral("America/Lima")));
    // Lima is five hours behind UTC, so 20:00 there is 01:00 of the next day in UTC, and the name
    // takes the UTC date.
    EXPECT_EQ(PantallaConfiguracion::nombreRespaldo(lima), QStringLiteral("respaldo-vellisca-2026-01-01.json"));
}

TEST(PantallaConfiguracion, NombresYEtiquetasDeLaPapelera)
{
    // An item whose data is an object is named by its code and title joined with a space; when the
    // data is not an object, the id is used.
    EXPECT_EQ(PantallaConfiguracion::nombreElementoPapelera(
                  Json{{"id", "n1"}, {"datos", {{"codigo", "A.010"}, {"titulo", "Condiciones"}}}}),
              QStringLiteral("A.010 Condiciones"));
    EXPECT_EQ(PantallaConfiguracion::nombreElementoPapelera(Json{{"id", "x9"}, {"datos", "raro"}}), QStringLiteral("x9"));
    EXPECT_EQ(PantallaConfiguracion::etiquetaColeccion(QStringLiteral("biblioteca")),
              QStringLiteral("Recurso de la biblioteca"));
    // A collection without a label is shown by its own name.
    EXPECT_EQ(PantallaConfiguracion::etiquetaColeccion(QStringLiteral("esquemas")), QStringLiteral("esquemas"));
}

// Each test gets a fresh store with settings connected to it, scripted file services, and a shown
// window carrying the toast.
class ConfiguracionPrueba : public ::testing::Test {
protected:
    void SetUp() override
    {
        conexion = std::make_unique<AjustesConectados>(*almacen);
        // The scripted services are shared with the platform, while the raw pointer lets the test
        // queue answers and read suggestions.
        auto guion = std::make_shared<prueba::ServiciosGuionizados>();
        servicios = guion.get();
        // The platform is built on the store's folder and the same scripted services.
        establecerPlataforma(guion, std::make_shared<Plataforma>(almacen.carpeta(), *guion));
        ventana.resize(1200, 900);
        aviso = AvisoFlotante::instalarEn(&ventana);
        ventana.show();
    }
    void TearDown() override
    {
        // The responder, the platform and the settings connection are undone in that order, so
        // nothing from this test reaches the next.
        responderPreguntasCon({});
        establecerPlataforma(nullptr, nullptr);
        conexion.reset();
    }
    // The question over the window, if one is open.
    DialogoConfirmacion* pregunta() const
    {
        // findChildren also returns hidden dialogs, so visibility picks the one that is open.
        for (auto* dialogo : ventana.findChildren<DialogoConfirmacion*>())
            if (dialogo->isVisible())
                return dialogo;
        return nullptr;
    }
    void responder(bool si)
    {
        DialogoConfirmacion* dialogo = pregunta();
        ASSERT_NE(dialogo, nullptr);
        // Clicks the chosen button and checks that no question is left open.
        QTest::mouseClick(si ? dialogo->botonConfirmar() : dialogo->botonCancelar(), Qt::LeftButton);
        EXPECT_EQ(pregunta(), nullptr);
    }
    QString escribirArchivo(const QString& nombre, const QByteArray& contenido)
    {
        // Files are written into the store's folder, and the full path is returned for a scripted
        // open answer.
        const QString ruta = almacen.carpeta() + QLatin1Char('/') + nombre;
        QFile archivo(ruta);
        archivo.open(QIODevice::WriteOnly);
        archivo.write(contenido);
        return ruta;
    }

    AlmacenTemporal almacen;
    std::unique_ptr<AjustesConectados> conexion;
    prueba::ServiciosGuionizados* servicios = nullptr;
    QWidget ventana;
    AvisoFlotante* aviso = nullptr;
};

// Activating a theme both applies it to the appearance at once and writes it to the settings
// record.
TEST_F(ConfiguracionPrueba, ElTemaCambiaEnVivoYSeGuarda)
{
    PantallaConfiguracion pantalla;
    auto* tema = pantalla.findChild<CampoSeleccion*>(QStringLiteral("tema"));
    ASSERT_NE(tema, nullptr);
    // activated is emitted directly, as a user's choice would emit it, since setting the index
    // alone does not send it.
    tema->combo()->activated(tema->combo()->findData(QStringLiteral("oscuro")));
    EXPECT_EQ(Apariencia::instancia().tema(), NombreTema::oscuro);
    EXPECT_EQ(almacen->obtener(QStringLiteral("ajustes"), QStringLiteral("general"))->datos["tema"], "oscuro");
    tema->combo()->activated(tema->combo()->findData(QStringLiteral("claro")));
    EXPECT_EQ(Apariencia::instancia().tema(), NombreTema::claro);

    auto* nombre = pantalla.findChild<QLineEdit*>(QStringLiteral("nombre"));
    // The name is typed key by key, and the stored value is the full text; the field caps input at
    // 40 characters.
    QTest::keyClicks(nombre, QStringLiteral("Lucia"));
    EXPECT_EQ(almacen->obtener(QStringLiteral("ajustes"), QStringLiteral("general"))->datos["nombre"], "Lucia");
    EXPECT_EQ(nombre->maxLength(), 40);
}

TEST_F(ConfiguracionPrueba, ExportarEImportarUnRespaldo)
{
    // Two documents exist before the export: the project and the settings record written by the
    // change below.
    almacen->guardar(QStringLiteral("proyectos"), QStringLiteral("p1"), Json{{"nombre", "Casa"}});
    Ajustes::instancia().cambiar({{"nombre", "antes"}});
    const QString destino = almacen.carpeta() + QStringLiteral("/copia.json");
    // The save dialog answers with this queued path.
    servicios->respuestasGuardar.push_back(destino);
    PantallaConfiguracion pantalla(&ventana);
    pantalla.exportarRespaldo();
    // The scripted services record the file name the screen suggested.
    ASSERT_EQ(servicios->sugeridos.size(), 1);
    EXPECT_TRUE(servicios->sugeridos[0].startsWith(QStringLiteral("respaldo-vellisca-")));
    EXPECT_EQ(aviso->texto(), QStringLiteral("Respaldo guardado (2 documentos)."));
    QFile archivo(destino);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QByteArray contenido = archivo.readAll();
    EXPECT_TRUE(contenido.startsWith("{\n \"formato\"")); // one space per level

    // The backup brings back a deleted project and its settings, and the settings are read again.
    almacen->eliminarDefinitivamente(QStringLiteral("proyectos"), QStringLiteral("p1"));
    // The settings record is overwritten with other values, so the import has to replace it.
    almacen->guardar(QStringLiteral("ajustes"), QStringLiteral("general"), Json{{"tema", "claro"}, {"nombre", "viejo"}});
    // The backup is edited in memory, so its settings name differs from both the old name and the
    // current one.
    Json respaldo = Json::parse(contenido.toStdString());
    for (Json& registro : respaldo["registros"])
        if (registro["coleccion"] == "ajustes")
            registro["datos"]["nombre"] = "importado";
    servicios->respuestasAbrir.push_back({escribirArchivo(QStringLiteral("r.json"), QByteArray::fromStdString(respaldo.dump()))});
    // The import asks first, and the answer goes through the program's own dialog.
    pantalla.importarRespaldo();
    responder(true);
    EXPECT_EQ(aviso->texto(),
              QStringLiteral("Respaldo importado: 2 documentos. Reinicia la aplicación para ver todos los cambios."));
    EXPECT_TRUE(almacen->obtener(QStringLiteral("proyectos"), QStringLiteral("p1")));
    // The singleton is read again after the import, so the imported name is current.
    EXPECT_EQ(Ajustes::instancia().nombre(), QStringLiteral("importado"));
    // A later change writes the whole record, and the name stays imported; this shows the
    // in-memory settings were replaced and the name from before was not written back.
    Ajustes::instancia().cambiar({{"tamano", "normal"}});
    EXPECT_EQ(almacen->obtener(QStringLiteral("ajustes"), QStringLiteral("general"))->datos["nombre"], "importado");
}

TEST_F(ConfiguracionPrueba, RespaldosQueNoSirvenNoEscribenNada)
{
    PantallaConfiguracion pantalla(&ventana);
    struct Caso {
        QByteArray contenido;
        const char* mensaje;
    };
    // One case per failure: text that is not JSON, 100000 unclosed brackets, and JSON whose format
    // field does not match.
    const Caso casos[] = {
        {"esto no es json", "El archivo no es un JSON válido."},
        {QByteArray(100000, '['), "El archivo no es un JSON válido."},
        {R"({"formato": "otro", "version": 1, "registros": []})", "El archivo no es un respaldo de Vellisca Studio."},
    };
    // The same file name is reused; each case writes it again and queues it for the next open.
    for (const Caso& caso : casos) {
        servicios->respuestasAbrir.push_back({escribirArchivo(QStringLiteral("malo.json"), caso.contenido)});
        pantalla.importarRespaldo();
        // A file that is JSON is asked about before its contents are checked.
        if (pregunta())
            responder(true);
        EXPECT_EQ(aviso->texto(), QString::fromUtf8(caso.mensaje));
        EXPECT_EQ(aviso->tipo(), TipoMensaje::error);
        // No case leaves a project in the store.
        EXPECT_TRUE(almacen->listar(QStringLiteral("proyectos")).empty());
    }
    // Saying no to the question imports nothing.
    servicios->respuestasAbrir.push_back({escribirArchivo(
        QStringLiteral("bueno.json"),
        R"({"formato": "vellisca-respaldo", "version": 1, "fecha": "2025-01-01T00:00:00.000Z", "registros": [
            {"coleccion": "proyectos", "id": "p", "datos": {}, "creado": "2025-01-01T00:00:00.000Z",
             "actualizado": "2025-01-01T00:00:00.000Z"}]})")});
    // A well-formed backup with one project, refused at the question.
    pantalla.importarRespaldo();
    responder(false);
    EXPECT_TRUE(almacen->listar(QStringLiteral("proyectos")).empty());
}

// Importing a backup whose settings differ: the window takes them, and so does every control of this screen. The
// question is the program's own dialog over the window, not a system message box.
TEST_F(ConfiguracionPrueba, TrasImportarCadaControlMuestraLosAjustesImportados)
{
    // The screen is shown over the window so its confirmation dialog opens there.
    PantallaConfiguracion pantalla(&ventana);
    pantalla.resize(ventana.size());
    pantalla.show();
    // Every setting in the backup differs from the defaults, so each control has to change to
    // match.
    const Json ajustes = {{"tema", "oscuro"},          {"tamano", "grande"},         {"nombre", "Rosa"},
                          {"mascotaVisible", false}, {"mascotaAnimada", false}, {"mascotaRecordatorios", false}};
    const Json respaldo = {{"formato", "vellisca-respaldo"},
                           {"version", 1},
                           {"fecha", "2025-01-01T00:00:00.000Z"},
                           {"registros",
                            {{{"coleccion", "ajustes"},
                              {"id", "general"},
                              {"datos", ajustes},
                              {"creado", "2025-01-01T00:00:00.000Z"},
                              {"actualizado", "2025-01-01T00:00:00.000Z"}}}}};
    servicios->respuestasAbrir.push_back(
        {escribirArchivo(QStringLiteral("r.json"), QByteArray::fromStdString(respaldo.dump()))});
    pantalla.importarRespaldo();

    DialogoConfirmacion* dialogo = pregunta();
    ASSERT_NE(dialogo, nullptr);
    // The question is a DialogoConfirmacion in the window, not a QMessageBox.
    EXPECT_TRUE(ventana.findChildren<QMessageBox*>().isEmpty());
    EXPECT_EQ(dialogo->window(), &ventana);
    QStringList textos;
    // All label texts are collected and joined into the failure message, so a wrong wording shows
    // what was actually there.
    for (auto* etiqueta : dialogo->findChildren<QLabel*>())
        textos << etiqueta->text();
    EXPECT_TRUE(textos.contains(QStringLiteral("Los documentos del respaldo reemplazarán a los que tengan el mismo "
                                               "identificador. ¿Continuar?")))
        << textos.join(QLatin1Char('|')).toStdString();
    responder(true);

    // After the import, the appearance follows the new theme.
    EXPECT_EQ(Apariencia::instancia().tema(), NombreTema::oscuro);
    EXPECT_EQ(pantalla.findChild<CampoSeleccion*>(QStringLiteral("tema"))->combo()->currentText(),
              QStringLiteral("Oscuro"));
    EXPECT_EQ(pantalla.findChild<CampoSeleccion*>(QStringLiteral("tamano"))->combo()->currentText(),
              QStringLiteral("Grande"));
    EXPECT_EQ(pantalla.findChild<QLineEdit*>(QStringLiteral("nombre"))->text(), QStringLiteral("Rosa"));
    for (const char* campo : {"mascotaVisible", "mascotaAnimada", "mascotaRecordatorios"})
        EXPECT_FALSE(pantalla.findChild<QCheckBox*>(QString::fromLatin1(campo))->isChecked()) << campo;
    // Showing the imported values stored nothing of their own: the record is the backup's.
    EXPECT_EQ(almacen->obtener(QStringLiteral("ajustes"), QStringLiteral("general"))->datos, ajustes);

    // The controls still work from there.
    auto* tema = pantalla.findChild<CampoSeleccion*>(QStringLiteral("tema"));
    // Changing the theme after the import saves the whole record, with the imported name still in
    // it.
    tema->combo()->activated(tema->combo()->findData(QStringLiteral("claro")));
    EXPECT_EQ(Apariencia::instancia().tema(), NombreTema::claro);
    EXPECT_EQ(almacen->obtener(QStringLiteral("ajustes"), QStringLiteral("general"))->datos["nombre"], "Rosa");
    // The size goes back to normal for later tests; the theme was already set back above.
    Ajustes::instancia().cambiar({{"tamano", "normal"}});
}

TEST_F(ConfiguracionPrueba, PapeleraRestaurarYVaciar)
{
    // Twelve tasks and then one project are saved and moved to the trash, the project last.
    for (int i = 0; i < 12; ++i) {
        const QString id = QStringLiteral("t%1").arg(i);
        almacen->guardar(QStringLiteral("tareas"), id, Json{{"titulo", QStringLiteral("Tarea %1").arg(i).toStdString()}});
        almacen->eliminar(QStringLiteral("tareas"), id);
    }
    almacen->guardar(QStringLiteral("proyectos"), QStringLiteral("p1"), Json{{"nombre", "Casa"}, {"codigo", "T-1"}});
    almacen->eliminar(QStringLiteral("proyectos"), QStringLiteral("p1"));

    PantallaConfiguracion pantalla;
    QTableWidget* tabla = pantalla.tablaPapelera();
    // Thirteen rows, one per trash entry.
    ASSERT_EQ(tabla->rowCount(), 13);
    EXPECT_EQ(tabla->item(0, 0)->text(), QStringLiteral("T-1 Casa")); // most recently deleted first
    EXPECT_EQ(tabla->item(0, 1)->text(), QStringLiteral("Proyecto"));
    // Column 3 of each row holds its restore button.
    auto* restaurar = qobject_cast<QPushButton*>(tabla->cellWidget(0, 3));
    ASSERT_NE(restaurar, nullptr);
    QTest::mouseClick(restaurar, Qt::LeftButton);
    // The table refreshes after the click, so the test waits for twelve rows.
    EXPECT_TRUE(esperarHasta([&] { return (tabla->rowCount()) == (12); }));
    EXPECT_EQ(aviso->texto(), QStringLiteral("Elemento restaurado."));
    EXPECT_TRUE(almacen->obtener(QStringLiteral("proyectos"), QStringLiteral("p1")));

    QString preguntado;
    // Accepts the question and keeps its text.
    responderPreguntasCon([&](const QString& pregunta) {
        preguntado = pregunta;
        return true;
    });
    pantalla.vaciarPapelera();
    EXPECT_EQ(preguntado, QStringLiteral("Los elementos de la papelera se eliminarán definitivamente. ¿Continuar?"));
    // Twelve entries remained after the restore, and all of them are deleted.
    EXPECT_EQ(aviso->texto(), QStringLiteral("12 elementos eliminados definitivamente."));
    EXPECT_TRUE(almacen->listar(QStringLiteral("_papelera")).empty());
    // With the trash empty, the table is hidden inside the screen.
    EXPECT_FALSE(tabla->isVisibleTo(&pantalla));
}

TEST_F(ConfiguracionPrueba, UnaEntradaDeLaPapeleraQueNoSePuedeRestaurarLoDice)
{
    // A backup may bring a trash entry that does not say what it holds.
    almacen->guardar(QStringLiteral("_papelera"), QStringLiteral("tareas/x"), Json{{"coleccion", "tareas"}, {"id", "x"}});
    // The entry has a collection and an id but no data.
    PantallaConfiguracion pantalla;
    QTableWidget* tabla = pantalla.tablaPapelera();
    ASSERT_EQ(tabla->rowCount(), 1);
    auto* restaurar = qobject_cast<QPushButton*>(tabla->cellWidget(0, 3));
    ASSERT_NE(restaurar, nullptr);
    QTest::mouseClick(restaurar, Qt::LeftButton);
    // The failure arrives later as an error toast, so the test waits for its type.
    EXPECT_TRUE(esperarHasta([&] { return aviso->tipo() == TipoMensaje::error; }));
    EXPECT_EQ(aviso->texto(),
              QStringLiteral("No se pudo restaurar el elemento: ya no está en la papelera o está dañado."));
    // The broken entry stays listed, and nothing is created in its collection.
    EXPECT_EQ(tabla->rowCount(), 1);
    EXPECT_FALSE(almacen->obtener(QStringLiteral("tareas"), QStringLiteral("x")));
}

} // namespace
