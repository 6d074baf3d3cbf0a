/*
 * Shows search results as a scrolling list of clickable rows inside a frame that starts hidden.
 * mostrar rebuilds every row from a vector of results, or shows a single "no results" line when
 * the vector is empty, then marks the selected index. marcar restyles only the rows whose
 * selection changed and scrolls the selected one into view. Each row reports pointing through the
 * list's apuntado signal and a left press through elegido, carrying its index, so the owner keeps
 * the selection state and calls marcar back. alturaContenido measures the rows for whoever sizes
 * the frame.
 */
#include "shell/lista_resultados.h"

#include "shell/apariencia.h"
#include "shell/hoja_estilo.h"
#include "shell/icono_vista.h"
#include "shell/vaciar_disposicion.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vellisca {

namespace {

// One result row: pointing selects it, pressing opens it.
class EntradaResultado : public QFrame {
public:
    // The row keeps its index and the list only to emit the list's signals; the index is the
    // result's position in the vector given to mostrar.
    EntradaResultado(const ResultadoBusqueda& resultado, int indice, ListaResultados* lista)
        : indice_(indice), lista_(lista)
    {
        setProperty("clase", "resultado");
        setCursor(Qt::PointingHandCursor);
        // Without WA_Hover a QFrame gets no HoverEnter or HoverMove events, and event() would
        // never emit apuntado.
        setAttribute(Qt::WA_Hover);
        auto* fila = new QHBoxLayout(this);
        fila->setContentsMargins(10, 7, 10, 7);
        fila->setSpacing(10);
        fila->addWidget(new IconoVista(iconoTipoResultado(resultado.tipo), 17), 0, Qt::AlignTop);
        auto* textos = new QVBoxLayout;
        textos->setSpacing(1);
        // Titles and details are the user's own names: shown as written, never as markup.
        auto* titulo = new QLabel(resultado.titulo);
        titulo->setTextFormat(Qt::PlainText);
        titulo->setProperty("clase", "titulo-resultado");
        auto* detalle = new QLabel(resultado.tipo + QStringLiteral(" · ") + resultado.detalle);
        detalle->setTextFormat(Qt::PlainText);
        detalle->setProperty("clase", "detalle-resultado");
        textos->addWidget(titulo);
        textos->addWidget(detalle);
        fila->addLayout(textos, 1);
        setAccessibleName(resultado.titulo);
    }

protected:
    bool event(QEvent* evento) override
    {
        // HoverMove as well as HoverEnter, so moving the pointer inside a row reports that row
        // again, not only on first entering it.
        if (evento->type() == QEvent::HoverEnter || evento->type() == QEvent::HoverMove)
            emit lista_->apuntado(indice_);
        return QFrame::event(evento);
    }
    void mousePressEvent(QMouseEvent* evento) override
    {
        // Only the left button opens the result; the press is not passed on to QFrame.
        if (evento->button() == Qt::LeftButton)
            emit lista_->elegido(indice_);
    }

private:
    int indice_;
    ListaResultados* lista_;
};

} // namespace

ListaResultados::ListaResultados(QWidget* ventana) : QFrame(ventana)
{
    setProperty("clase", "lista-resultados");
    setAccessibleName(QStringLiteral("Resultados de la búsqueda"));
    ensurePolished(); // the sheet's border counts in the height
    auto* marco = new QVBoxLayout(this);
    marco->setContentsMargins(1, 1, 1, 1);
    // The rows live in an inner widget inside a scroll area that scrolls only vertically and
    // resizes that widget to its own width.
    desplazable_ = new QScrollArea;
    desplazable_->setFrameShape(QFrame::NoFrame);
    desplazable_->setWidgetResizable(true);
    desplazable_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* interior = new QWidget;
    filas_ = new QVBoxLayout(interior);
    filas_->setContentsMargins(5, 5, 5, 5);
    filas_->setSpacing(2);
    desplazable_->setWidget(interior);
    marco->addWidget(desplazable_);
    // Starts hidden; mostrar does not show the frame itself.
    hide();
}

void ListaResultados::mostrar(const std::vector<ResultadoBusqueda>& resultados, int seleccionado,
                              const QString& consulta)
{
    // Old rows are deleted and entradas_ cleared before the layout is emptied, so entradas_ never
    // holds a destroyed row.
    for (QWidget* entrada : entradas_)
        delete entrada;
    entradas_.clear();
    vaciarDisposicion(filas_);
    if (resultados.empty()) {
        // The query is the user's own text, so it is shown as plain text; an empty query still
        // gives the line with empty quotes.
        auto* vacio = new QLabel(QStringLiteral("Sin resultados para «%1».").arg(consulta));
        vacio->setTextFormat(Qt::PlainText);
        vacio->setProperty("clase", "tenue");
        vacio->setContentsMargins(10, 8, 10, 8);
        vacio->setWordWrap(true);
        filas_->addWidget(vacio);
        vacio->show();
    }
    for (int i = 0; i < static_cast<int>(resultados.size()); ++i) {
        auto* entrada = new EntradaResultado(resultados[i], i, this);
        filas_->addWidget(entrada);
        // Shown at once: a row added to a visible list is otherwise shown later, and until then the list would
        // measure itself without it.
        entrada->show();
        entradas_.push_back(entrada);
    }
    // The trailing stretch keeps the rows packed at the top when the scroll area is taller than
    // they are.
    filas_->addStretch(1);
    // New rows have no "seleccionada" property yet, so marcar sets it on the selected one; an
    // index out of range, such as -1, leaves every row unmarked.
    marcar(seleccionado);
}

int ListaResultados::alturaContenido() const
{
    // Forces the layout to compute now, so the height counts rows just added even before the event
    // loop lays them out.
    filas_->activate();
    const QMargins margenes = layout()->contentsMargins();
    // Inner widget's hint plus the outer layout's 1-pixel top and bottom margins plus the frame on
    // both sides: a 200-pixel hint and a 1-pixel frame give 200 + 1 + 1 + 2 = 204.
    return desplazable_->widget()->sizeHint().height() + margenes.top() + margenes.bottom() + 2 * frameWidth();
}

void ListaResultados::marcar(int seleccionado)
{
    for (int i = 0; i < static_cast<int>(entradas_.size()); ++i) {
        const bool activa = i == seleccionado;
        // Only rows whose value differs are changed and passed to repulir, so moving the selection
        // by one touches two rows.
        if (entradas_[i]->property("seleccionada").toBool() != activa) {
            entradas_[i]->setProperty("seleccionada", activa);
            repulir(entradas_[i]);
        }
        if (activa)
            desplazable_->ensureWidgetVisible(entradas_[i], 0, 4);
    }
}

QStringList ListaResultados::textos() const
{
    QStringList lineas;
    // Collects every QLabel below the list, in findChildren order: both labels of each row, or the
    // "no results" line.
    for (QLabel* etiqueta : findChildren<QLabel*>())
        lineas.append(etiqueta->text());
    return lineas;
}

} // namespace vellisca
