#include "modules/proyectos/pagina_proyecto.h"

#include "base/campos_json.h"
#include "base/enrutador.h"
#include "base/fechas.h"
#include "files/escritura_atomica.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "models/proyecto.h"
#include "models/repositorio_proyectos.h"
#include "modules/proyectos/modelo/enlace_proyecto.h"
#include "modules/proyectos/modelo/paquete_proyecto.h"
#include "modules/proyectos/pestana_archivos.h"
#include "modules/proyectos/pestana_notas.h"
#include "modules/proyectos/pestana_obras.h"
#include "modules/proyectos/pestana_planos.h"
#include "modules/proyectos/pestana_referencias.h"
#include "modules/proyectos/piezas_proyecto.h"
#include "modules/proyectos/tarjeta_tareas.h"
#include "shell/aviso.h"
#include "shell/aviso_flotante.h"
#include "shell/campo_fecha.h"
#include "shell/campo_seleccion.h"
#include "shell/etiqueta_campo.h"
#include "shell/hoja_estilo.h"
#include "shell/indicador_guardado.h"
#include "shell/intentar.h"
#include "shell/pestanas.h"
#include "shell/preguntar.h"
#include "shell/tarjeta.h"
#include "shell/trabajo_con_progreso.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>

namespace vellisca {

using Json = nlohmann::ordered_json;
using namespace piezasProyecto;

namespace {

} // namespace

PaginaProyecto::PaginaProyecto(const QString& id, QWidget* padre) : QWidget(padre), id_(id)
{
    enlace_ = new EnlaceProyecto(id, this);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(14);
    if (!enlace_->leido()) {
        columna->addWidget(new Aviso(TipoAviso::error, enlace_->errorLectura()));
        return;
    }
    if (!enlace_->doc()) {
        auto* aviso = new Aviso(TipoAviso::info, QStringLiteral("No se encontró este proyecto. Puede haberse eliminado "
                                                                "(revisa la papelera en Configuración)."));
        auto* volver = new QPushButton(QStringLiteral("Volver a mis proyectos"));
        connect(volver, &QPushButton::clicked, this, [] { irA(QStringLiteral("proyectos")); });
        aviso->contenido()->addWidget(volver, 0, Qt::AlignLeft);
        columna->addWidget(aviso);
        return;
    }
    registrarVisitaProyecto(id_, nombreVisible(enlace_->proyecto()));
    construir();
}

QString PaginaProyecto::nombre() const
{
    return enlace_->doc() ? nombreVisible(enlace_->proyecto()) : QString();
}

void PaginaProyecto::construir()
{
    auto* columna = static_cast<QVBoxLayout*>(layout());
    const Proyecto proyecto = enlace_->proyecto();

    auto* arriba = new QHBoxLayout;
    arriba->setSpacing(10);
    auto* volver = new QPushButton(icono(QStringLiteral("arrow-left"), Rol::texto), QStringLiteral("Mis proyectos"));
    connect(volver, &QPushButton::clicked, this, [] { irA(QStringLiteral("proyectos")); });
    arriba->addWidget(volver);
    indicador_ = new IndicadorGuardado(enlace_, &EnlaceProyecto::textoEstado);
    arriba->addWidget(indicador_);
    arriba->addStretch(1);
    auto* exportarBoton = new QPushButton(icono(QStringLiteral("download"), Rol::texto), QStringLiteral("Exportar proyecto"));
    connect(exportarBoton, &QPushButton::clicked, this, &PaginaProyecto::exportar);
    arriba->addWidget(exportarBoton);
    auto* eliminarBoton = new QPushButton(QStringLiteral("Eliminar"));
    eliminarBoton->setProperty("peligro", true);
    connect(eliminarBoton, &QPushButton::clicked, this, &PaginaProyecto::eliminar);
    arriba->addWidget(eliminarBoton);
    columna->addLayout(arriba);

    auto* filaTitulo = new QHBoxLayout;
    nombre_ = new QLineEdit(proyecto.nombre);
    nombre_->setObjectName(QStringLiteral("nombre-proyecto"));
    nombre_->setProperty("clase", "titulo-editable");
    nombre_->setAccessibleName(QStringLiteral("Nombre del proyecto"));
    nombre_->setMaxLength(proyecto::maximoNombre);
    connect(nombre_, &QLineEdit::textEdited, this,
            [this](const QString& texto) { cambiarProyecto([&](Proyecto& p) { p.nombre = texto; }, false); });
    filaTitulo->addWidget(nombre_, 1);
    estrella_ = new QToolButton;
    estrella_->setCursor(Qt::PointingHandCursor);
    connect(estrella_, &QToolButton::clicked, this, [this] {
        cambiarProyecto([](Proyecto& p) { p.favorito = !p.favorito; }, true);
    });
    filaTitulo->addWidget(estrella_);
    columna->addLayout(filaTitulo);
    mensajeNombre_ = new QLabel;
    mensajeNombre_->setTextFormat(Qt::PlainText);
    mensajeNombre_->setProperty("clase", "texto-error");
    mensajeNombre_->hide();
    columna->addWidget(mensajeNombre_);

    auto* cuerpo = new QHBoxLayout;
    cuerpo->setSpacing(18);
    auto* izquierda = new QVBoxLayout;
    izquierda->setSpacing(14);
    izquierda->addWidget(crearDatos());
    tareas_ = new TarjetaTareas(id_);
    izquierda->addWidget(tareas_);
    izquierda->addWidget(new Aviso(TipoAviso::info, QStringLiteral("Los diagramas y el programa arquitectónico se podrán "
                                                                   "vincular a cada proyecto cuando esos módulos estén "
                                                                   "terminados (etapa 6).")));
    izquierda->addStretch(1);
    auto* contenedorIzquierda = new QWidget;
    contenedorIzquierda->setLayout(izquierda);
    contenedorIzquierda->setFixedWidth(300);
    cuerpo->addWidget(contenedorIzquierda, 0, Qt::AlignTop);

    auto* derecha = new QVBoxLayout;
    derecha->setSpacing(14);
    pestanas_ = new Pestanas({{QStringLiteral("notas"), QStringLiteral("Notas")},
                              {QStringLiteral("archivos"), QStringLiteral("Imágenes y archivos")},
                              {QStringLiteral("planos"), QStringLiteral("Planos anotados")},
                              {QStringLiteral("obras"), QStringLiteral("Paneles y estructuras")},
                              {QStringLiteral("referencias"), QStringLiteral("Referencias")}},
                             QStringLiteral("notas"));
    derecha->addWidget(pestanas_);
    paginas_ = new QStackedWidget;
    notas_ = new PestanaNotas(enlace_);
    archivos_ = new PestanaArchivos(enlace_);
    planos_ = new PestanaPlanos(enlace_);
    obras_ = new PestanaObras(id_);
    referencias_ = new PestanaReferencias(enlace_);
    for (QWidget* pagina : {static_cast<QWidget*>(notas_), static_cast<QWidget*>(archivos_), static_cast<QWidget*>(planos_),
                            obras_, static_cast<QWidget*>(referencias_)})
        paginas_->addWidget(pagina);
    derecha->addWidget(paginas_);
    derecha->addStretch(1);
    connect(pestanas_, &Pestanas::cambiada, this, &PaginaProyecto::mostrarPestana);
    cuerpo->addLayout(derecha, 1);
    columna->addLayout(cuerpo);

    connect(enlace_, &EnlaceProyecto::docCambiado, this, [this] {
        actualizarDatos();
        actualizarPestanas();
    });
    actualizarDatos();
    actualizarPestanas();
}

QWidget* PaginaProyecto::crearDatos()
{
    const Proyecto proyecto = enlace_->proyecto();
    auto* tarjeta = new Tarjeta(QStringLiteral("Datos del proyecto"), QStringLiteral("folder-kanban"));
    QVBoxLayout* contenido = tarjeta->contenido();
    std::vector<OpcionSeleccion> estados;
    for (const proyecto::Opcion& opcion : proyecto::estados())
        estados.push_back({opcion.valor, opcion.etiqueta});
    estado_ = new CampoSeleccion(proyecto.estado, estados, QStringLiteral("Estado"));
    connect(estado_, &CampoSeleccion::valorCambiado, this,
            [this](const QString& valor) { cambiarProyecto([&](Proyecto& p) { p.estado = valor; }, true); });
    contenido->addWidget(estado_);

    const QDate fecha = QDate::fromString(proyecto.entrega, Qt::ISODate);
    entrega_ = new CampoFecha(QStringLiteral("Fecha de entrega"), fecha.isValid() ? std::optional(fecha) : std::nullopt);
    connect(entrega_, &CampoFecha::fechaCambiada, this,
            [this] { cambiarProyecto([this](Proyecto& p) { p.entrega = entrega_->texto(); }, true); });
    contenido->addWidget(entrega_);

    categoria_ = new QLineEdit(proyecto.categoria);
    categoria_->setMaxLength(proyecto::maximoCategoria);
    categoria_->setPlaceholderText(QStringLiteral("Ej.: Taller V"));
    categoria_->setAccessibleName(QStringLiteral("Carpeta o categoría"));
    connect(categoria_, &QLineEdit::textEdited, this,
            [this](const QString& texto) { cambiarProyecto([&](Proyecto& p) { p.categoria = texto; }, false); });
    contenido->addWidget(etiquetaCampo(QStringLiteral("Carpeta o categoría")));
    contenido->addWidget(categoria_);

    descripcion_ = new QPlainTextEdit(proyecto.descripcion);
    descripcion_->setAccessibleName(QStringLiteral("Descripción"));
    descripcion_->setPlaceholderText(QStringLiteral("Encargo, terreno, usuarios, ideas principales…"));
    descripcion_->setTabChangesFocus(true);
    descripcion_->setFixedHeight(QFontMetrics(descripcion_->font()).lineSpacing() * 4 + 16);
    connect(descripcion_, &QPlainTextEdit::textChanged, this,
            [this] { cambiarProyecto([this](Proyecto& p) { p.descripcion = descripcion_->toPlainText(); }, false); });
    contenido->addWidget(etiquetaCampo(QStringLiteral("Descripción")));
    contenido->addWidget(descripcion_);

    auto* hechos = new QGridLayout;
    hechos->setHorizontalSpacing(12);
    hechos->addWidget(etiquetaCampo(QStringLiteral("Creado")), 0, 0);
    hechos->addWidget(new QLabel(formatearFecha(enlace_->creado())), 0, 1);
    hechos->addWidget(etiquetaCampo(QStringLiteral("Entrega")), 1, 0);
    hechoEntrega_ = new QLabel;
    hechoEntrega_->setObjectName(QStringLiteral("hecho-entrega"));
    hechos->addWidget(hechoEntrega_, 1, 1);
    hechos->setColumnStretch(1, 1);
    contenido->addLayout(hechos);
    return tarjeta;
}

void PaginaProyecto::cambiarProyecto(const std::function<void(Proyecto&)>& cambio, bool inmediato)
{
    // The name and the state are kept as typed, even empty; the other texts are left out when empty.
    Proyecto proyecto = enlace_->proyecto();
    cambio(proyecto);
    enlace_->cambiarProyecto(proyecto, inmediato);
}

void PaginaProyecto::actualizarDatos()
{
    const Proyecto proyecto = enlace_->proyecto();
    const QString mensaje = enlace_->mensajeNombre();
    mensajeNombre_->setText(mensaje.isEmpty() ? QString() : mensaje + QStringLiteral(" No se guardará hasta que lo corrijas."));
    mensajeNombre_->setVisible(!mensaje.isEmpty());
    pintarEstrella(estrella_, proyecto.favorito);

    const QString& entrega = proyecto.entrega;
    if (entrega.isEmpty()) {
        hechoEntrega_->setText(QStringLiteral("Sin fecha"));
        hechoEntrega_->setProperty("clase", QVariant());
    } else {
        const auto dias = diasHastaEntrega(entrega, QDate::fromString(hoy(), Qt::ISODate));
        const bool vencida = dias && *dias < 0 && proyecto.estado == proyecto::enCurso;
        hechoEntrega_->setText(formatearFecha(entrega) + QStringLiteral(" · ") + textoEntrega(dias));
        hechoEntrega_->setProperty("clase", vencida ? QVariant(QStringLiteral("texto-error")) : QVariant());
    }
    repulir(hechoEntrega_);
}

void PaginaProyecto::actualizarPestanas()
{
    const Proyecto proyecto = enlace_->proyecto();
    pestanas_->boton(QStringLiteral("notas"))->setText(QStringLiteral("Notas (%1)").arg(proyecto.notas.size()));
    pestanas_->boton(QStringLiteral("archivos"))
        ->setText(QStringLiteral("Imágenes y archivos (%1)").arg(proyecto.archivos.size()));
    pestanas_->boton(QStringLiteral("planos"))->setText(QStringLiteral("Planos anotados (%1)").arg(proyecto.planos.size()));
    pestanas_->boton(QStringLiteral("referencias"))
        ->setText(QStringLiteral("Referencias (%1)").arg(proyecto.referencias.size()));
}

void PaginaProyecto::mostrarPestana(const QString& id)
{
    const QStringList orden{QStringLiteral("notas"), QStringLiteral("archivos"), QStringLiteral("planos"),
                            QStringLiteral("obras"), QStringLiteral("referencias")};
    pestanas_->setSeleccionada(id);
    paginas_->setCurrentIndex(std::max<int>(0, int(orden.indexOf(id))));
    if (id == QLatin1String("planos"))
        planos_->reconstruir(); // plans may have been made or deleted elsewhere meanwhile
}

bool PaginaProyecto::puedeDejarse()
{
    if (!enlace_->doc() || enlace_->guardarYa())
        return true;
    const QString pregunta = enlace_->mensajeNombre().isEmpty()
                                 ? QStringLiteral("No se pudieron guardar los últimos cambios de «%1». ¿Salir y descartarlos?").arg(nombre())
                                 : QStringLiteral("El proyecto no tiene un nombre válido, así que sus últimos cambios no se han "
                                                  "guardado. ¿Salir y descartarlos?");
    if (!preguntar(pregunta, this))
        return false;
    enlace_->descartar();
    return true;
}

void PaginaProyecto::exportar()
{
    if (!enlace_->guardarYa()) {
        const QString mensaje = enlace_->mensajeNombre();
        avisar(mensaje.isEmpty() ? QStringLiteral("Guarda los cambios antes de exportar.")
                                 : mensaje + QStringLiteral(" No se guardará hasta que lo corrijas."),
               TipoMensaje::error);
        return;
    }
    std::shared_ptr<PaqueteProyecto> paquete;
    std::optional<QString> ruta;
    const bool preparado = intentar([&] {
        paquete = std::make_shared<PaqueteProyecto>(prepararExportacion(id_));
        ruta = plataforma().elegirRutaGuardar(nombreArchivoPaquete(paquete->nombre),
                                              {{paqueteProyecto::nombreFiltro, {paqueteProyecto::extension}}});
    });
    if (!preparado || !ruta)
        return;
    TrabajoConProgreso::iniciar(
        this, QStringLiteral("Exportando proyecto…"),
        [paquete, destino = *ruta](const Progreso& progreso) {
            escribirArchivoAtomico(destino,
                                   [&](QIODevice& archivo) { escribirPaquete(*paquete, archivo, progreso); });
        },
        [paquete](const TrabajoConProgreso::Resultado& resultado) {
            if (resultado.cancelado)
                return;
            if (!resultado.ok)
                avisar(resultado.error, TipoMensaje::error);
            else if (paquete->faltan.isEmpty())
                avisar(QStringLiteral("Proyecto exportado con sus archivos y planos."));
            else
                avisar(QStringLiteral("Proyecto exportado. No se incluyeron: %1.").arg(paquete->faltan.join(QStringLiteral(", "))));
        });
}

void PaginaProyecto::eliminar()
{
    if (!preguntar(QStringLiteral("¿Eliminar «%1»? Irá a la papelera (Configuración) junto con sus tareas y podrás "
                                  "restaurarlo. Sus archivos y planos de Paint no se borran.")
                       .arg(nombre()),
                   this))
        return;
    enlace_->descartar();
    if (!intentar([this] { eliminarProyecto(id_); }))
        return;
    avisar(QStringLiteral("Proyecto enviado a la papelera."));
    irA(QStringLiteral("proyectos"));
}

} // namespace vellisca
