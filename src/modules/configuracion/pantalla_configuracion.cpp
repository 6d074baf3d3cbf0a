/*
 * Builds the settings screen: visual preferences bound to the `Ajustes` singleton, a data card
 * with backup export and import, a trash card listing deleted items with restore and empty, and an
 * about card. Controls write single keys to `Ajustes` when the user edits them.
 * `Ajustes::cambiados` drives `mostrarAjustes`, which copies values back into the controls with
 * their signals blocked, so the two stay in step without writing back. Store operations run inside
 * `intentar`, and every trash change ends with `recargarPapelera`, which rebuilds the table from
 * the store.
 */
#include "modules/configuracion/pantalla_configuracion.h"

#include "base/ajustes.h"
#include "base/campos_json.h"
#include "base/fechas.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "shell/apariencia.h"
#include "shell/aviso.h"
#include "shell/aviso_flotante.h"
#include "shell/cabecera.h"
#include "shell/campo_seleccion.h"
#include "shell/dialogo_confirmacion.h"
#include "shell/etiqueta_campo.h"
#include "shell/iconos.h"
#include "shell/intentar.h"
#include "shell/preguntar.h"
#include "shell/tarjeta.h"
#include "store/almacen.h"
#include "store/almacen_actual.h"
#include "store/colecciones.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <map>
#include <memory>
#include <tuple>

namespace vellisca {

namespace {

using Json = nlohmann::ordered_json;

// The same JSON filter is used both for saving and for choosing a backup file.
const std::vector<FiltroArchivo> filtroRespaldo{{QStringLiteral("Respaldo Vellisca"), {QStringLiteral("json")}}};

QLabel* nota(const QString& contenido)
{
    auto* etiqueta = new QLabel(contenido);
    etiqueta->setProperty("clase", "tenue");
    etiqueta->setWordWrap(true);
    return etiqueta;
}

QLabel* monoespaciado(const QString& contenido)
{
    auto* etiqueta = new QLabel(contenido);
    etiqueta->setFont(Apariencia::fuenteMonoespaciada(Apariencia::instancia().rem(0.85)));
    etiqueta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    etiqueta->setWordWrap(true);
    return etiqueta;
}

// The settings key doubles as the object name. Each toggle writes just that key. `campo` is kept
// by pointer in the lambda, so it must be a string that lives for the whole program, as the
// literals passed below do.
QCheckBox* interruptor(const QString& etiqueta, const char* campo, bool valor)
{
    auto* caja = new QCheckBox(etiqueta);
    caja->setObjectName(QString::fromLatin1(campo));
    caja->setChecked(valor);
    QObject::connect(caja, &QCheckBox::toggled, caja,
                     [campo](bool activo) { Ajustes::instancia().cambiar({{campo, activo}}); });
    return caja;
}

QString valorTema(NombreTema tema)
{
    return tema == NombreTema::oscuro ? QStringLiteral("oscuro") : QStringLiteral("claro");
}

QString valorTamano(TamanoInterfaz tamano)
{
    // Any size other than compact or large is shown as "normal".
    return tamano == TamanoInterfaz::compacto ? QStringLiteral("compacto")
           : tamano == TamanoInterfaz::grande ? QStringLiteral("grande")
                                              : QStringLiteral("normal");
}

} // namespace

// Each section is built in place under `hoja`. The connection to `Ajustes` is made last because
// `mostrarAjustes` uses `nombre_`, `tema_`, `tamano_` and `interruptores_`, which only exist after
// the cards are built.
PantallaConfiguracion::PantallaConfiguracion(QWidget* padre) : PantallaModulo(padre)
{
    // At most 980 px wide, kept to the left like every page.
    // Built top-down, each widget in its final parent: a tree built apart and then moved is restyled again.
    auto* hoja = new QWidget(this);
    hoja->setMaximumWidth(980);
    auto* exterior = new QHBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    exterior->addWidget(hoja, 1);
    exterior->addStretch(0);
    auto* columna = new QVBoxLayout(hoja);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(18);
    columna->addWidget(new Cabecera(QStringLiteral("Configuración"),
                                    QStringLiteral("Preferencias del programa, datos locales y copias de seguridad."),
                                    hoja));
    columna->addWidget(crearPreferencias(hoja));
    columna->addWidget(crearDatos(hoja));

    papelera_ = new Tarjeta(QStringLiteral("Papelera"), QStringLiteral("trash-2"), hoja);
    vaciar_ = new QPushButton(QStringLiteral("Vaciar papelera"));
    vaciar_->setProperty("peligro", true);
    connect(vaciar_, &QPushButton::clicked, this, &PantallaConfiguracion::vaciarPapelera);
    papelera_->agregarAccion(vaciar_);
    papeleraVacia_ = nota(QStringLiteral("No hay elementos eliminados. Lo que borres en cualquier módulo pasará aquí "
                                         "antes de eliminarse definitivamente."));
    papelera_->contenido()->addWidget(papeleraVacia_);
    columna->addWidget(papelera_);

    columna->addWidget(crearAcercaDe(hoja));
    columna->addStretch(1);
    recargarPapelera();
    connect(&Ajustes::instancia(), &Ajustes::cambiados, this, &PantallaConfiguracion::mostrarAjustes);
}

void PantallaConfiguracion::mostrarAjustes()
{
    const Ajustes& ajustes = Ajustes::instancia();
    // Only what differs is set: rewriting the name the user is typing would move the cursor. Signals are held
    // back, so showing a value never stores it again.
    if (nombre_->text() != ajustes.nombre()) {
        const QSignalBlocker bloqueo(nombre_);
        nombre_->setText(ajustes.nombre());
    }
    const std::pair<CampoSeleccion*, QString> campos[] = {{tema_, valorTema(ajustes.tema())},
                                                          {tamano_, valorTamano(ajustes.tamano())}};
    for (const auto& [campo, valor] : campos) {
        if (campo->valor() != valor) {
            const QSignalBlocker bloqueo(campo);
            campo->setValor(valor);
        }
    }
    // Each checkbox is paired with the `Ajustes` getter it mirrors, so one loop covers every
    // toggle.
    for (const auto& [caja, leer] : interruptores_) {
        if (caja->isChecked() != (ajustes.*leer)()) {
            const QSignalBlocker bloqueo(caja);
            caja->setChecked((ajustes.*leer)());
        }
    }
}

Tarjeta* PantallaConfiguracion::crearPreferencias(QWidget* padre)
{
    const Ajustes& ajustes = Ajustes::instancia();
    auto* tarjeta = new Tarjeta(QStringLiteral("Preferencias visuales"), QStringLiteral("palette"), padre);
    auto* contenido = tarjeta->contenido();

    // At most 40 characters. `textEdited` fires only for user typing, not for `setText`, so
    // showing the stored name never writes it back.
    auto* nombre = nombre_ = new QLineEdit(ajustes.nombre());
    nombre->setObjectName(QStringLiteral("nombre"));
    nombre->setMaxLength(40);
    QLabel* rotulo = etiquetaCampo(QStringLiteral("Tu nombre (para el saludo)"), nombre);
    connect(nombre, &QLineEdit::textEdited, this,
            [](const QString& valor) { Ajustes::instancia().cambiar({{"nombre", valor.toStdString()}}); });
    contenido->addWidget(rotulo);
    contenido->addWidget(nombre);

    auto* fila = new QHBoxLayout;
    fila->setSpacing(16);
    auto* tema = tema_ =
        new CampoSeleccion(valorTema(ajustes.tema()),
                           std::vector<OpcionSeleccion>{{QStringLiteral("claro"), QStringLiteral("Claro")},
                                                        {QStringLiteral("oscuro"), QStringLiteral("Oscuro")}},
                           QStringLiteral("Tema"));
    tema->setObjectName(QStringLiteral("tema"));
    // Each choice writes its option value ("claro"/"oscuro", "compacto"/"normal"/"grande") under
    // its key. These are the same strings `valorTema` and `valorTamano` produce for display.
    connect(tema, &CampoSeleccion::valorCambiado, this,
            [](const QString& valor) { Ajustes::instancia().cambiar({{"tema", valor.toStdString()}}); });
    auto* tamano = tamano_ =
        new CampoSeleccion(valorTamano(ajustes.tamano()),
                           std::vector<OpcionSeleccion>{{QStringLiteral("compacto"), QStringLiteral("Compacto")},
                                                        {QStringLiteral("normal"), QStringLiteral("Normal")},
                                                        {QStringLiteral("grande"), QStringLiteral("Grande")}},
                           QStringLiteral("Tamaño de la interfaz"));
    tamano->setObjectName(QStringLiteral("tamano"));
    connect(tamano, &CampoSeleccion::valorCambiado, this,
            [](const QString& valor) { Ajustes::instancia().cambiar({{"tamano", valor.toStdString()}}); });
    fila->addWidget(tema);
    fila->addWidget(tamano);
    contenido->addLayout(fila);
    contenido->addWidget(nota(QStringLiteral(
        "El tamaño y la posición de la ventana se recuerdan automáticamente al cerrar la aplicación.")));

    contenido->addWidget(etiquetaCampo(QStringLiteral("Mascota de Vellisca")));
    // Each entry is a label, a settings key and the getter that reads it back, kept together so
    // the key written and the value shown cannot drift apart.
    const std::tuple<QString, const char*, LecturaInterruptor> interruptores[] = {
        {QStringLiteral("Mostrar el ayudante con consejos en la esquina de la ventana"), "mascotaVisible",
         &Ajustes::mascotaVisible},
        {QStringLiteral("Animaciones suaves de la mascota"), "mascotaAnimada", &Ajustes::mascotaAnimada},
        {QStringLiteral("Recordatorios de entregas y tareas próximas"), "mascotaRecordatorios",
         &Ajustes::mascotaRecordatorios},
    };
    for (const auto& [etiqueta, campo, leer] : interruptores) {
        QCheckBox* caja = interruptor(etiqueta, campo, (ajustes.*leer)());
        interruptores_.emplace_back(caja, leer);
        contenido->addWidget(caja);
    }
    return tarjeta;
}

Tarjeta* PantallaConfiguracion::crearDatos(QWidget* padre)
{
    auto* tarjeta = new Tarjeta(QStringLiteral("Datos y copias de seguridad"), QStringLiteral("database"), padre);
    auto* contenido = tarjeta->contenido();
    auto* aviso = new Aviso(TipoAviso::ok,
                            QStringLiteral("Tus datos se guardan en tu computadora, en la base de datos "
                                           "<span style=\"font-family: monospace\">%1</span> de la carpeta de datos. "
                                           "No se envían a ningún servidor.")
                                .arg(nombreBaseDatos.toHtmlEscaped()));
    aviso->setFormatoTexto(Qt::RichText);
    // The data folder is shown, and the button that opens it offered, only when a platform exists
    // and reports a non-empty folder.
    const QString carpeta = hayPlataforma() ? plataforma().carpetaDatos() : QString();
    if (!carpeta.isEmpty())
        aviso->contenido()->addWidget(monoespaciado(carpeta));
    contenido->addWidget(aviso);

    auto* botones = new QHBoxLayout;
    botones->setSpacing(10);
    auto* exportar = new QPushButton(icono(QStringLiteral("download"), Rol::texto), QStringLiteral("Exportar respaldo"));
    connect(exportar, &QPushButton::clicked, this, &PantallaConfiguracion::exportarRespaldo);
    auto* importar = new QPushButton(icono(QStringLiteral("upload"), Rol::texto), QStringLiteral("Importar respaldo"));
    connect(importar, &QPushButton::clicked, this, &PantallaConfiguracion::importarRespaldo);
    botones->addWidget(exportar);
    botones->addWidget(importar);
    if (!carpeta.isEmpty()) {
        auto* abrir = new QPushButton(icono(QStringLiteral("folder-open"), Rol::texto),
                                      QStringLiteral("Abrir carpeta de datos"));
        connect(abrir, &QPushButton::clicked, this, [] { intentar([] { plataforma().abrirCarpetaDatos(); }); });
        botones->addWidget(abrir);
    }
    botones->addStretch(1);
    contenido->addLayout(botones);
    contenido->addWidget(nota(QStringLiteral("El respaldo es un archivo JSON con todos tus proyectos, eventos, "
                                             "anotaciones y ajustes. Guárdalo en un USB o en tu nube personal.")));
    return tarjeta;
}

Tarjeta* PantallaConfiguracion::crearAcercaDe(QWidget* padre)
{
    auto* tarjeta = new Tarjeta(QStringLiteral("Acerca de Vellisca Studio"), QStringLiteral("info"), padre);
    auto* rejilla = new QGridLayout;
    rejilla->setHorizontalSpacing(24);
    rejilla->setVerticalSpacing(10);
    // Shows "…" when there is no platform or store to ask.
    const QString version = hayPlataforma() ? plataforma().versionAplicacion() : QStringLiteral("…");
    const QString almacenamiento = hayAlmacen() ? QStringLiteral("SQLite local") : QStringLiteral("…");
    auto* licencias = new QLabel(QStringLiteral("Ver <span style=\"font-family: monospace\">docs/LICENCIAS.md</span> "
                                                "en la carpeta del proyecto."));
    const std::pair<QString, QWidget*> filas[] = {
        {QStringLiteral("Versión instalada"), monoespaciado(version)},
        {QStringLiteral("Almacenamiento"), new QLabel(almacenamiento)},
        {QStringLiteral("Funcionamiento"),
         new QLabel(QStringLiteral("Herramientas 100 % locales, sin conexión y sin inteligencia artificial."))},
        {QStringLiteral("Licencias de terceros"), licencias},
    };
    // Labels go in column 0, aligned to the top, and values in column 1, which takes the spare
    // width.
    int fila = 0;
    for (const auto& [nombre, valor] : filas) {
        rejilla->addWidget(etiquetaCampo(nombre), fila, 0, Qt::AlignTop);
        rejilla->addWidget(valor, fila, 1);
        ++fila;
    }
    rejilla->setColumnStretch(1, 1);
    tarjeta->contenido()->addLayout(rejilla);
    return tarjeta;
}

QString PantallaConfiguracion::nombreRespaldo(const QDateTime& momento)
{
    // Uses the UTC calendar date, for example "respaldo-vellisca-2024-05-07.json".
    return QStringLiteral("respaldo-vellisca-%1.json").arg(momento.toUTC().date().toString(Qt::ISODate));
}

void PantallaConfiguracion::exportarRespaldo()
{
    intentar(
        [] {
            // Filled by `exportarTexto` with the documents written and the damaged ones skipped.
            int cantidad = 0;
            int omitidos = 0;
            // Written straight from the stored text: the same bytes as the document dumped, without building it.
            const QByteArray contenido = QByteArray::fromStdString(almacen().exportarTexto(&cantidad, &omitidos));
            const auto guardado =
                plataforma().guardarArchivo(nombreRespaldo(QDateTime::currentDateTimeUtc()), contenido, filtroRespaldo);
            // No message appears when the save dialog returns nothing. A save that skipped damaged
            // documents is reported as an error while still giving the count. Failures show the
            // "No se pudo exportar: " prefix.
            if (guardado && omitidos > 0)
                avisar(QStringLiteral("Respaldo guardado (%1 documentos); se omitieron %2 dañados.")
                           .arg(cantidad)
                           .arg(omitidos),
                       TipoMensaje::error);
            else if (guardado)
                avisar(QStringLiteral("Respaldo guardado (%1 documentos).").arg(cantidad));
        },
        QStringLiteral("No se pudo exportar: "));
}

void PantallaConfiguracion::importarRespaldo()
{
    // The trash is listed again after an import or a failure, not when the user gave up on the way.
    const bool sinFallo = intentar([this] {
        const auto elegido = plataforma().elegirArchivo(filtroRespaldo);
        if (!elegido)
            return;
        // A `shared_ptr` keeps the parsed backup alive in the confirmation callback after this
        // lambda returns. Captured by value, the callback keeps it until that callback is
        // destroyed.
        auto respaldo = std::make_shared<const Json>(Almacen::leerRespaldo(elegido->bytes));
        auto* pregunta = new DialogoConfirmacion(
            QStringLiteral("Importar respaldo"),
            QStringLiteral("Los documentos del respaldo reemplazarán a los que tengan el mismo identificador. "
                           "¿Continuar?"),
            QStringLiteral("Importar"), this, [pantalla = QPointer(this), respaldo] {
                // The screen may be destroyed while the dialog is open, and `QPointer` turns that
                // into a silent return.
                if (!pantalla)
                    return;
                intentar([&respaldo] {
                    const int cantidad = almacen().importar(*respaldo);
                    // The imported settings are now the stored ones: the window and these controls follow them,
                    // and a later change starts from them.
                    Ajustes::instancia().cargar();
                    avisar(QStringLiteral("Respaldo importado: %1 documentos. Reinicia la aplicación para ver "
                                          "todos los cambios.")
                               .arg(cantidad));
                });
                // Runs after the import attempt whether or not it threw, because imported
                // documents can include trash entries.
                pantalla->recargarPapelera();
            });
        pregunta->abrir();
    });
    if (!sinFallo)
        recargarPapelera();
}

QString PantallaConfiguracion::etiquetaColeccion(const QString& coleccion)
{
    // Display names for collection ids. An unknown id is shown as it is.
    static const std::map<QString, QString> etiquetas = {
        {QStringLiteral("paint"), QStringLiteral("Documento de Paint")},
        {QStringLiteral("normas"), QStringLiteral("Norma")},
        {QStringLiteral("proyectos"), QStringLiteral("Proyecto")},
        {QStringLiteral("eventos"), QStringLiteral("Evento")},
        {QStringLiteral("tareas"), QStringLiteral("Tarea")},
        {QStringLiteral("programas"), QStringLiteral("Programa arquitectónico")},
        {QStringLiteral("diagramas"), QStringLiteral("Diagrama")},
        {QStringLiteral("matrices"), QStringLiteral("Matriz ponderada")},
        {QStringLiteral("biblioteca"), QStringLiteral("Recurso de la biblioteca")},
    };
    const auto it = etiquetas.find(coleccion);
    return it == etiquetas.end() ? coleccion : it->second;
}

QString PantallaConfiguracion::nombreElementoPapelera(const Json& entrada)
{
    // Name lookup order is `datos.nombre`, then `datos.titulo`, then the entry's own id, with the
    // code put in front when present. For example, codigo "A-1" and nombre "Casa" give "A-1 Casa".
    // An entry without `datos` is read as an empty document.
    const Json documento = entrada.is_object() && entrada.contains("datos") ? entrada["datos"] : Json();
    const QString codigo = textoCampo(documento, "codigo");
    QString nombre = textoCampo(documento, "nombre");
    if (nombre.isEmpty())
        nombre = textoCampo(documento, "titulo");
    if (nombre.isEmpty())
        nombre = textoCampo(entrada, "id");
    return codigo.isEmpty() ? nombre : codigo + QLatin1Char(' ') + nombre;
}

// The table is made the first time the trash holds something: most visits find it empty.
QTableWidget* PantallaConfiguracion::crearTablaPapelera()
{
    // Four columns: item, kind, deletion time, and an unlabelled one for the restore button. The
    // table lives inside the trash card.
    auto* tabla = new QTableWidget(0, 4, papelera_);
    tabla->setHorizontalHeaderLabels(
        {QStringLiteral("Elemento"), QStringLiteral("Tipo"), QStringLiteral("Eliminado"), QString()});
    tabla->verticalHeader()->hide();
    tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla->setSelectionMode(QAbstractItemView::NoSelection);
    tabla->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    tabla->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    tabla->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    tabla->horizontalHeader()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    // The scroll bar is turned off because `recargarPapelera` sizes the table to show every row.
    tabla->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    papelera_->contenido()->addWidget(tabla);
    return tabla;
}

void PantallaConfiguracion::recargarPapelera()
{
    std::vector<RegistroAlmacenado> registros;
    // If listing fails, `registros` stays empty and the card shows its empty state with a count of
    // 0.
    intentar([&] { registros = almacen().listar(colecciones::papelera); });
    papelera_->setTitulo(QStringLiteral("Papelera (%1)").arg(registros.size()));
    vaciar_->setVisible(!registros.empty());
    papeleraVacia_->setVisible(registros.empty());
    if (registros.empty()) {
        if (tablaPapelera_)
            tablaPapelera_->hide();
        return;
    }
    // Built on first need and afterwards only shown or hidden.
    if (!tablaPapelera_)
        tablaPapelera_ = crearTablaPapelera();
    tablaPapelera_->show();
    tablaPapelera_->setRowCount(static_cast<int>(registros.size()));
    // Listed newest first: the most recently deleted at the top.
    for (int fila = 0; fila < static_cast<int>(registros.size()); ++fila) {
        const Json& entrada = registros[fila].datos;
        const QString coleccion = textoCampo(entrada, "coleccion");
        const QString id = textoCampo(entrada, "id");
        tablaPapelera_->setItem(fila, 0, new QTableWidgetItem(nombreElementoPapelera(entrada)));
        tablaPapelera_->setItem(fila, 1, new QTableWidgetItem(etiquetaColeccion(coleccion)));
        tablaPapelera_->setItem(fila, 2, new QTableWidgetItem(formatearFechaHora(textoCampo(entrada, "eliminado"))));
        auto* restaurarBoton = new QPushButton(QStringLiteral("Restaurar"));
        // The restore call is queued so the click finishes before `recargarPapelera` replaces this
        // row's cell widget, which destroys the button that was clicked.
        connect(restaurarBoton, &QPushButton::clicked, this, [this, coleccion, id] {
            QMetaObject::invokeMethod(this, [this, coleccion, id] { restaurar(coleccion, id); }, Qt::QueuedConnection);
        });
        tablaPapelera_->setCellWidget(fila, 3, restaurarBoton);
    }
    tablaPapelera_->resizeRowsToContents();
    // Height is the header plus 4 px plus every row's height, so the whole list shows without
    // scrolling.
    int alto = tablaPapelera_->horizontalHeader()->height() + 4;
    for (int fila = 0; fila < tablaPapelera_->rowCount(); ++fila)
        alto += tablaPapelera_->rowHeight(fila);
    tablaPapelera_->setFixedHeight(alto);
}

void PantallaConfiguracion::restaurar(const QString& coleccion, const QString& id)
{
    intentar([&] {
        // A false result means the entry is no longer in the trash or could not be restored. The
        // list is reloaded in either case.
        if (almacen().restaurar(coleccion, id))
            avisar(QStringLiteral("Elemento restaurado."));
        else
            avisar(QStringLiteral("No se pudo restaurar el elemento: ya no está en la papelera o está dañado."),
                   TipoMensaje::error);
    });
    recargarPapelera();
}

void PantallaConfiguracion::vaciarPapelera()
{
    // Asks for confirmation first. Declining leaves the trash as it was and skips the reload.
    if (!preguntar(QStringLiteral("Los elementos de la papelera se eliminarán definitivamente. ¿Continuar?"), this))
        return;
    intentar([] {
        const int cantidad = almacen().vaciarPapelera();
        avisar(QStringLiteral("%1 elementos eliminados definitivamente.").arg(cantidad));
    });
    recargarPapelera();
}

} // namespace vellisca
