/*
 * Builds one clickable project card from a stored record: the record's JSON is decoded into a
 * Proyecto once, and the constructor lays out the title and star, an optional description, the
 * state and delivery badges, the counters and the last-modified date. Clicking the card or
 * pressing Enter or Space emits abrir with the record's id, and the star emits alternarFavorito
 * with the same id. The description label never holds the full text. textoDescripcion_ keeps it,
 * and cortarDescripcion rewrites the label from it each time the event filter sees the label
 * resize.
 */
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
#include <QTextLayout>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vellisca {


namespace {

// A badge whose tone property is "neutro" when none is given, so a badge without colour still gets
// a tone.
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
    // The accessible name carries the number too, e.g. "Notas: 3", while the tooltip gives only
    // the label.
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
    // Only an in-progress project shows how far off the delivery is; other states show just the
    // formatted date.
    if (p.estado == proyecto::enCurso)
        texto += QStringLiteral(" · ") + textoEntrega(diasHastaEntrega(p.entrega, hoy));
    return texto;
}

QString TarjetaProyecto::tonoInsigniaEntrega(const Proyecto& p, const QDate& hoy)
{
    // The empty tone means no colour; insignia then tags the badge "neutro".
    if (p.estado != proyecto::enCurso)
        return {};
    const auto dias = diasHastaEntrega(p.entrega, hoy);
    // A negative count of days, meaning the date has passed, reads as an error. From 0 to 3 days
    // it is a warning. Anything later, or a count that cannot be worked out, is info. For example,
    // 2 days gives "aviso" and 10 gives "info".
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
    // The lambda sends the card's own id, so the listener needs no lookup to know which project to
    // toggle.
    connect(estrella_, &QToolButton::clicked, this, [this] { emit alternarFavorito(id_); });
    cabeza->addWidget(estrella_, 0, Qt::AlignTop);
    columna->addLayout(cabeza);

    const QString& descripcion = datos.descripcion;
    if (!descripcion.isEmpty()) {
        descripcion_ = new QLabel;
        descripcion_->setTextFormat(Qt::PlainText);
        descripcion_->setProperty("clase", "descripcion");
        // Two lines at most, cut with an ellipsis at the card's actual width (see cortarDescripcion); the card
        // never widens for it.
        descripcion_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Simplified so the user's line breaks and runs of spaces become single spaces, and the
        // two shown lines come only from wrapping at the card's width.
        textoDescripcion_ = descripcion.simplified();
        // Tooltips, too, would read markup in the user's text.
        descripcion_->setToolTip(Qt::convertFromPlainText(descripcion));
        // Every resize of the label reclips the text, because the cut depends on the width the
        // layout gives it.
        descripcion_->installEventFilter(this);
        columna->addWidget(descripcion_);
        cortarDescripcion();
    }

    auto* insignias = new QHBoxLayout;
    insignias->setSpacing(6);
    const QString& estado = datos.estado;
    // In-progress projects get no state badge. Other states show their label, or the raw state
    // when it has no label.
    if (estado != proyecto::enCurso)
        insignias->addWidget(insignia(proyecto::etiquetaEstado(estado).isEmpty() ? estado : proyecto::etiquetaEstado(estado),
                                      QStringLiteral("neutro")));
    const QString& entrega = datos.entrega;
    if (!entrega.isEmpty()) {
        // Today is read from hoy() as an ISO date, so both badge functions measure against the
        // same day.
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
    // Open tasks come from the caller, not from the project data.
    contadores->addWidget(contador(QStringLiteral("list-checks"), tareasAbiertas, QStringLiteral("Tareas pendientes")));
    contadores->addStretch(1);
    const auto modificado = leerFechaLocal(proyecto.actualizado);
    // An update time that cannot be read leaves the date out rather than showing a wrong one.
    if (modificado) {
        auto* cuando = new QLabel(QStringLiteral("Modificado %1 %2").arg(modificado->day()).arg(mesAbreviado(modificado->month())));
        cuando->setProperty("clase", "tenue");
        contadores->addWidget(cuando);
    }
    columna->addLayout(contadores);
    columna->addStretch(1);
}

bool TarjetaProyecto::eventFilter(QObject* objeto, QEvent* evento)
{
    // The event is passed on either way, so the label still handles its own resize.
    if (objeto == descripcion_ && evento->type() == QEvent::Resize)
        cortarDescripcion();
    return QFrame::eventFilter(objeto, evento);
}

void TarjetaProyecto::cortarDescripcion()
{
    // At least 40 pixels, so a label not yet laid out still gets a usable width.
    const int ancho = std::max(40, descripcion_->width());
    const QFont fuente = descripcion_->font();
    QTextLayout disposicion(textoDescripcion_, fuente);
    disposicion.beginLayout();
    QStringList lineas;
    int resto = 0;
    // At most two lines are laid out. resto ends at the start of the last one, which is the point
    // the ellipsis cut begins from.
    for (int i = 0; i < 2; ++i) {
        QTextLine linea = disposicion.createLine();
        if (!linea.isValid())
            break;
        linea.setLineWidth(ancho);
        resto = linea.textStart();
        lineas.append(textoDescripcion_.mid(linea.textStart(), linea.textLength()).trimmed());
    }
    // A third line that can be made means the text does not fit in two.
    const bool sobra = disposicion.createLine().isValid();
    disposicion.endLayout();
    // The last kept line is replaced by all the remaining text elided to one line. With text that
    // wraps to four lines, line two becomes the start of line two onward, cut with "…".
    if (sobra && !lineas.isEmpty())
        lineas.last() = QFontMetrics(fuente).elidedText(textoDescripcion_.mid(resto), Qt::ElideRight, ancho);
    const QString texto = lineas.join(QLatin1Char('\n'));
    // Set only when it changed, so repeated resizes at one width leave the label untouched.
    if (descripcion_->text() != texto)
        descripcion_->setText(texto);
}

void TarjetaProyecto::mouseReleaseEvent(QMouseEvent* evento)
{
    // Opens only for a left-button release inside the card, so a press dragged off the card and
    // released elsewhere does nothing.
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        emit abrir(id_);
    QFrame::mouseReleaseEvent(evento);
}

void TarjetaProyecto::keyPressEvent(QKeyEvent* evento)
{
    // Return, keypad Enter and Space open the card and are consumed. Other keys, such as Tab, go
    // to QFrame.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter || evento->key() == Qt::Key_Space) {
        emit abrir(id_);
        return;
    }
    QFrame::keyPressEvent(evento);
}

} // namespace vellisca
