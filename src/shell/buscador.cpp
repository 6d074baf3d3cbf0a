/*
 * Turns a line edit into the global search. Each edit gathers module and tool matches and, from
 * two characters, documents from a replaceable source, then shows them in a floating
 * ListaResultados parented to the top-level window. The selection lives in seleccionado_ and moves
 * with the arrow keys or the pointer; Enter or a click clears the box and opens the result's route
 * through irA(). Losing focus closes the list after a short delay, and window resizes reposition
 * an open list. The list is made on first need and deleted in the destructor.
 */
#include "shell/buscador.h"

#include "base/enrutador.h"
#include "shell/apariencia.h"
#include "shell/hoja_estilo.h"
#include "shell/iconos.h"
#include "shell/lista_resultados.h"

#include <QKeyEvent>
#include <QTimer>

#include <algorithm>

namespace vellisca {

namespace {

Buscador::FuenteDocumentos& fuenteDocumentos()
{
    // One source shared by every Buscador; until setFuenteDocumentos() sets it, only modules and
    // tools are searched.
    static Buscador::FuenteDocumentos fuente;
    return fuente;
}

} // namespace

void Buscador::setFuenteDocumentos(FuenteDocumentos fuente)
{
    fuenteDocumentos() = std::move(fuente);
}

Buscador::Buscador(Tamano tamano, QWidget* padre) : QLineEdit(padre)
{
    setObjectName(tamano == Tamano::grande ? QStringLiteral("buscador-grande") : QStringLiteral("buscador"));
    setAccessibleName(QStringLiteral("Buscador general"));
    setPlaceholderText(tamano == Tamano::grande ? QStringLiteral("Buscar herramientas, proyectos, normas…")
                                                : QStringLiteral("Buscar (Ctrl+K)"));
    if (tamano == Tamano::grande) {
        setProperty("clase", "buscador-grande"); // its own sheet makes it larger and rounder
        setFixedHeight(46);
    }
    setClearButtonEnabled(false);
    addAction(icono(QStringLiteral("search"), Rol::texto3), QLineEdit::LeadingPosition);
    // The sheet depends on theme and root font, so it is applied again on every appearance change.
    auto aplicarHoja = [this] {
        const Apariencia& apariencia = Apariencia::instancia();
        setStyleSheet(hojaBuscador(apariencia.tema(), apariencia.fuenteRaiz()));
    };
    aplicarHoja();
    connect(&Apariencia::instancia(), &Apariencia::cambiada, this, aplicarHoja);

    cierre_ = new QTimer(this);
    cierre_->setSingleShot(true);
    cierre_->setInterval(150);
    connect(cierre_, &QTimer::timeout, this, &Buscador::cerrarLista);
    connect(this, &QLineEdit::textEdited, this, &Buscador::alCambiarTexto);
}

Buscador::~Buscador()
{
    // The list is the window's child, not this box's, so it is deleted here; once the window has
    // destroyed it, the QPointer is null and the delete does nothing.
    delete lista_.data();
}

bool Buscador::listaAbierta() const
{
    return lista_ && lista_->isVisible();
}

QWidget* Buscador::lista() const
{
    return lista_.data();
}

void Buscador::alCambiarTexto(const QString& texto)
{
    // Modules and tools on every keystroke; documents from two characters. The document index answers from
    // memory, so the results always belong to the text in the box.
    resultados_ = buscarModulos(texto);
    // E.g. "a" searches modules only, while " ab " trims to two characters and also asks the
    // document source, which receives the untrimmed text.
    if (texto.trimmed().size() >= 2 && fuenteDocumentos()) {
        try {
            const auto documentos = fuenteDocumentos()(texto);
            resultados_.insert(resultados_.end(), documentos.begin(), documentos.end());
        } catch (...) {
            // A failed document search leaves the module and tool results.
        }
    }
    // Any edit reopens the list and moves the selection back to the first result.
    abierto_ = true;
    seleccionado_ = 0;
    actualizarLista();
}

void Buscador::actualizarLista()
{
    // Closed, or only whitespace in the box: the list is hidden and its content left as it was.
    if (!abierto_ || text().trimmed().isEmpty()) {
        if (lista_)
            lista_->hide();
        return;
    }
    if (!lista_) {
        // Parented to the window so it floats over other widgets instead of being clipped by the
        // bar.
        lista_ = new ListaResultados(window());
        connect(lista_, &ListaResultados::apuntado, this, &Buscador::seleccionar);
        connect(lista_, &ListaResultados::elegido, this, &Buscador::abrir);
        // Installed once, together with the list, so window resizes can reposition it.
        window()->installEventFilter(this);
    }
    lista_->mostrar(resultados_, seleccionado_, text());
    // Under the box, as wide as it or 420 px, and always whole inside the window whatever its size.
    const int margen = 8;
    const QPoint esquina = mapTo(window(), QPoint(0, height() + 6));
    // E.g. a 300 px box in a 1000 px window gives a 420 px list; in a 400 px window it shrinks to
    // 384.
    const int ancho = std::min(std::max(width(), 420), window()->width() - 2 * margen);
    // Shifts left when the list would pass the right edge, keeping 8 px from both sides.
    const int x = std::clamp(esquina.x(), margen, window()->width() - ancho - margen);
    const int disponible = window()->height() - esquina.y() - 2 * margen;
    // The content's height, capped by the space left below the box.
    lista_->setGeometry(x, esquina.y(), ancho, std::min(lista_->alturaContenido(), disponible));
    lista_->show();
    lista_->raise();
}

void Buscador::seleccionar(int indice)
{
    if (resultados_.empty())
        return;
    // Clamped, so Down on the last result and Up on the first leave the selection where it is.
    seleccionado_ = std::clamp(indice, 0, static_cast<int>(resultados_.size()) - 1);
    if (lista_)
        lista_->marcar(seleccionado_);
}

void Buscador::abrir(int indice)
{
    if (indice < 0 || indice >= static_cast<int>(resultados_.size()))
        return;
    // Copied, because salir() clears resultados_ before the route is used.
    const Ruta ruta = resultados_[indice].ruta;
    salir();
    irA(ruta.modulo, ruta.sub, ruta.id);
}

void Buscador::cerrarLista()
{
    abierto_ = false;
    if (lista_)
        lista_->hide();
}

void Buscador::salir()
{
    clear();
    resultados_.clear();
    cerrarLista();
    clearFocus();
}

void Buscador::keyPressEvent(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Down:
        // The arrow keys move the selection even while the list is hidden; Enter opens a result
        // only while it is visible.
        seleccionar(seleccionado_ + 1);
        return;
    case Qt::Key_Up:
        seleccionar(seleccionado_ - 1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (listaAbierta())
            abrir(seleccionado_);
        return;
    case Qt::Key_Escape:
        // Clears the text, closes the list and drops focus.
        salir();
        return;
    default:
        QLineEdit::keyPressEvent(evento);
    }
}

void Buscador::focusOutEvent(QFocusEvent* evento)
{
    QLineEdit::focusOutEvent(evento);
    // Late enough for a press on a result to be taken first.
    cierre_->start();
}

void Buscador::focusInEvent(QFocusEvent* evento)
{
    QLineEdit::focusInEvent(evento);
    // Regaining focus within the 150 ms cancels the pending close.
    cierre_->stop();
}

bool Buscador::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only the window's resizes, and only while the list is open.
    if (objeto == window() && evento->type() == QEvent::Resize && listaAbierta())
        actualizarLista();
    return QLineEdit::eventFilter(objeto, evento);
}

} // namespace vellisca
