#include "modules/proyectos/tarjeta_proyecto.h"

#include "base/fechas.h"
#include "models/proyecto.h"
#include "modules/proyectos/piezas_proyecto.h"
#include "shell/icono_vista.h"
#include "shell/iconos.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTextDocument>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace vellisca {


namespace {

QLabel* insignia(const QString& texto, const QString& tono)
{
    auto* etiqueta = new QLabel(texto);
    etiqueta->setTextFormat(Qt::PlainText);
    etiqueta->setProperty("clase", "insignia");
    etiqueta->setProperty("tono", tono.isEmpty() ? QStringLiteral("neutro") : tono);
    return etiqueta;
}

QWidget* contador(const QString& icono, int valor, const QString& ayuda)
{
    auto* caja = new QWidget;
    caja->setToolTip(ayuda);
    caja->setAccessibleName(QStringLiteral("%1: %2").arg(ayuda).arg(valor));
    auto* fila = new QHBoxLayout(caja);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(4);
    EstiloIcono estilo;
    estilo.rol = Rol::texto3;
    fila->addWidget(new IconoVista(icono, 14, estilo));
    auto* numero = new QLabel(QString::number(valor));
    numero->setProperty("clase", "tenue");
    fila->addWidget(numero);
    return caja;
}

} // namespace

QString TarjetaProyecto::textoInsigniaEntrega(const Proyecto& p, const QDate& hoy)
{
    QString texto = formatearFecha(p.entrega);
    if (p.estado == proyecto::enCurso)
        texto += QStringLiteral(" · ") + textoEntrega(diasHastaEntrega(p.entrega, hoy));
    return texto;
}

QString TarjetaProyecto::tonoInsigniaEntrega(const Proyecto& p, const QDate& hoy)
{
    if (p.estado != proyecto::enCurso)
        return {};
    const auto dias = diasHastaEntrega(p.entrega, hoy);
    if (dias && *dias < 0)
        return QStringLiteral("error");
    if (dias && *dias <= 3)
        return QStringLiteral("aviso");
    return QStringLiteral("info");
}

TarjetaProyecto::TarjetaProyecto(const RegistroAlmacenado& proyecto, int tareasAbiertas, QWidget* padre)
    : QFrame(padre), id_(proyecto.id)
{
    const Proyecto datos = Proyecto::desdeJson(proyecto.datos);
    const QString nombre = nombreVisible(datos);
    setProperty("clase", "tarjeta-proyecto");
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(nombre);
    setMinimumWidth(260);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(16, 14, 12, 14);
    columna->setSpacing(8);

    auto* cabeza = new QHBoxLayout;
    // Names and descriptions are shown as the user wrote them, never as markup.
    auto* titulo = new QLabel(nombre);
    titulo->setTextFormat(Qt::PlainText);
    titulo->setProperty("clase", "nombre-proyecto");
    titulo->setWordWrap(true);
    cabeza->addWidget(titulo, 1);
    estrella_ = new QToolButton;
    piezasProyecto::pintarEstrella(estrella_, datos.favorito);
    estrella_->setCursor(Qt::PointingHandCursor);
    connect(estrella_, &QToolButton::clicked, this, [this] { emit alternarFavorito(id_); });
    cabeza->addWidget(estrella_, 0, Qt::AlignTop);
    columna->addLayout(cabeza);

    const QString& descripcion = datos.descripcion;
    if (!descripcion.isEmpty()) {
        auto* linea = new QLabel;
        linea->setTextFormat(Qt::PlainText);
        linea->setProperty("clase", "descripcion");
        linea->setWordWrap(true);
        // Two lines at most: the rest is cut with an ellipsis.
        const QFontMetrics metricas(linea->font());
        const QString corto = metricas.elidedText(descripcion.simplified(), Qt::ElideRight, 2 * 230);
        linea->setText(corto);
        // Tooltips, too, would read markup in the user's text.
        linea->setToolTip(Qt::convertFromPlainText(descripcion));
        linea->setMaximumHeight(metricas.lineSpacing() * 2 + 4);
        columna->addWidget(linea);
    }

    auto* insignias = new QHBoxLayout;
    insignias->setSpacing(6);
    const QString& estado = datos.estado;
    if (estado != proyecto::enCurso)
        insignias->addWidget(insignia(proyecto::etiquetaEstado(estado).isEmpty() ? estado : proyecto::etiquetaEstado(estado),
                                      QStringLiteral("neutro")));
    const QString& entrega = datos.entrega;
    if (!entrega.isEmpty()) {
        const QDate hoyLocal = QDate::fromString(hoy(), Qt::ISODate);
        auto* fecha = insignia(textoInsigniaEntrega(datos, hoyLocal), tonoInsigniaEntrega(datos, hoyLocal));
        fecha->setToolTip(QStringLiteral("Entrega: ") + entrega);
        fecha->setObjectName(QStringLiteral("entrega"));
        insignias->addWidget(fecha);
    }
    insignias->addStretch(1);
    columna->addLayout(insignias);

    auto* contadores = new QHBoxLayout;
    contadores->setSpacing(12);
    contadores->addWidget(contador(QStringLiteral("file-image"), int(datos.archivos.size()), QStringLiteral("Imágenes y archivos")));
    contadores->addWidget(contador(QStringLiteral("pen-tool"), int(datos.planos.size()), QStringLiteral("Planos anotados")));
    contadores->addWidget(contador(QStringLiteral("file-text"), int(datos.notas.size()), QStringLiteral("Notas")));
    contadores->addWidget(contador(QStringLiteral("list-checks"), tareasAbiertas, QStringLiteral("Tareas pendientes")));
    contadores->addStretch(1);
    const auto modificado = leerFechaLocal(proyecto.actualizado);
    if (modificado) {
        auto* cuando = new QLabel(QStringLiteral("Modificado %1 %2").arg(modificado->day()).arg(mesAbreviado(modificado->month())));
        cuando->setProperty("clase", "tenue");
        contadores->addWidget(cuando);
    }
    columna->addLayout(contadores);
    columna->addStretch(1);
}

void TarjetaProyecto::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        emit abrir(id_);
    QFrame::mouseReleaseEvent(evento);
}

void TarjetaProyecto::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter || evento->key() == Qt::Key_Space) {
        emit abrir(id_);
        return;
    }
    QFrame::keyPressEvent(evento);
}

} // namespace vellisca
