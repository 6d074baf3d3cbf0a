/*
 * Runs the search tab. Each change to the query text or the filters increments a shared generation
 * counter, keeps the library's search documents that pass the filters, and runs
 * searchLibraryParalela on a worker. The worker stops once the counter has moved past its own
 * generation, and only an answer whose generation still matches is shown. An empty query shows the
 * "how to search" card instead, listing favorites or the norms that pass the filters. Results are
 * held in mostrados_ and turned into cards in batches. Opening one stores the query terms as
 * pending highlights before routing to the norm page.
 */
#include "modules/normativa/pestana_buscar_normas.h"

#include "base/enrutador.h"
#include "modules/normativa/barra_filtros_norma.h"
#include "modules/normativa/piezas_norma.h"
#include "modules/normativa/tarjeta_resultado_norma.h"
#include "shell/aviso.h"
#include "shell/disposicion_flujo.h"
#include "shell/tarjeta.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace vellisca {

namespace {

// Empties a layout completely: each child widget is scheduled with deleteLater, nested layouts are
// emptied recursively, and every layout item is deleted.
void vaciar(QLayout* disposicion)
{
    while (QLayoutItem* item = disposicion->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        else if (QLayout* l = item->layout())
            vaciar(l);
        delete item;
    }
}

// A plain-text, word-wrapped label, used for the explanatory and no-result messages.
QLabel* parrafo(const QString& texto, QWidget* padre)
{
    auto* etiqueta = new QLabel(texto, padre);
    etiqueta->setTextFormat(Qt::PlainText);
    etiqueta->setWordWrap(true);
    return etiqueta;
}

} // namespace

PestanaBuscarNormas::PestanaBuscarNormas(QWidget* padre) : QWidget(padre)
{
    auto* exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    entrada_ = new QLineEdit(this);
    entrada_->setAccessibleName(QStringLiteral("Buscar en la normativa"));
    entrada_->setPlaceholderText(QStringLiteral("Código (A.120), artículo (art. 12), palabras o \"frase exacta\"…"));
    entrada_->setClearButtonEnabled(true);
    // Every keystroke starts a new search, and the generation counter drops the answers of the
    // previous ones.
    connect(entrada_, &QLineEdit::textChanged, this, &PestanaBuscarNormas::buscar);
    exterior->addWidget(entrada_);
    filtros_ = new BarraFiltrosNorma(this);
    connect(filtros_, &BarraFiltrosNorma::cambiados, this, &PestanaBuscarNormas::buscar);
    exterior->addWidget(filtros_);

    // The frame scrolls the whole screen: the results grow the page instead of scrolling in a box of their own.
    auto* contenido = new QWidget(this);
    exterior->addWidget(contenido, 1);
    auto* columna = new QVBoxLayout(contenido);
    columna->setContentsMargins(0, 0, 0, 0);

    avisoSinPdf_ = new Aviso(TipoAviso::info, QString(), contenido);
    auto* importar = new QPushButton(QStringLiteral("Importar PDF oficiales"), avisoSinPdf_);
    // The button forwards its click straight to the irAImportar signal; the screen that owns the
    // tab decides where that leads.
    connect(importar, &QPushButton::clicked, this, &PestanaBuscarNormas::irAImportar);
    avisoSinPdf_->contenido()->addWidget(importar, 0, Qt::AlignLeft);
    columna->addWidget(avisoSinPdf_);

    auto* tarjetaComo = new Tarjeta(QStringLiteral("Cómo buscar"), QStringLiteral("search"), contenido);
    comoBuscar_ = tarjetaComo;
    auto* explicacion = new QLabel(QStringLiteral("Sin distinguir mayúsculas ni tildes. Se pueden combinar: "
                                                  "<code>A.010 escalera</code> busca «escalera» solo dentro de la A.010."),
                                   tarjetaComo);
    explicacion->setTextFormat(Qt::RichText);
    explicacion->setWordWrap(true);
    tarjetaComo->contenido()->addWidget(explicacion);
    auto* chips = new QWidget(tarjetaComo);
    // A flow layout with 8-pixel spacing, so the example chips wrap onto new lines in a narrow
    // window.
    auto* flujo = new DisposicionFlujo(chips, 8, 8);
    flujo->setContentsMargins(0, 0, 0, 0);
    for (const QString& ejemplo : {QStringLiteral("A.120"), QStringLiteral("rampa"),
                                   QStringLiteral("\"ancho mínimo\" escalera"), QStringLiteral("art. 10"),
                                   QStringLiteral("A.010 estacionamiento")}) {
        auto* chip = new QPushButton(ejemplo, chips);
        chip->setProperty("clase", "chip");
        // Setting the entry text fires textChanged, so clicking a chip runs its example as a
        // search.
        connect(chip, &QPushButton::clicked, this, [this, ejemplo] { entrada_->setText(ejemplo); });
        flujo->addWidget(chip);
    }
    tarjetaComo->contenido()->addWidget(chips);
    tituloComoBuscar_ = new QLabel(tarjetaComo);
    tituloComoBuscar_->setTextFormat(Qt::PlainText);
    tituloComoBuscar_->setProperty("clase", "titulo-resultado");
    tarjetaComo->contenido()->addWidget(tituloComoBuscar_);
    // This list is emptied and rebuilt on every call to mostrarComoBuscar.
    listaComoBuscar_ = new QVBoxLayout;
    tarjetaComo->contenido()->addLayout(listaComoBuscar_);
    columna->addWidget(comoBuscar_);

    cuenta_ = new QLabel(contenido);
    cuenta_->setTextFormat(Qt::PlainText);
    cuenta_->setProperty("clase", "detalle-resultado");
    columna->addWidget(cuenta_);
    sinResultados_ = parrafo(QString(), contenido);
    columna->addWidget(sinResultados_);
    resultados_ = new QWidget(contenido);
    columnaResultados_ = new QVBoxLayout(resultados_);
    columnaResultados_->setContentsMargins(0, 0, 0, 0);
    columna->addWidget(resultados_);
    masResultados_ = new QPushButton(contenido);
    // Each click appends the next batch of cards to the results already shown.
    connect(masResultados_, &QPushButton::clicked, this, &PestanaBuscarNormas::agregarTanda);
    columna->addWidget(masResultados_, 0, Qt::AlignLeft);
    columna->addStretch();

    // Everything below the card stays hidden until the first search or empty-query view decides
    // what to show.
    avisoSinPdf_->hide();
    cuenta_->hide();
    sinResultados_->hide();
    masResultados_->hide();
}

PestanaBuscarNormas::~PestanaBuscarNormas()
{
    // A search still running sees it is stale and stops at the next norm.
    ++*generacion_;
}

// Expects a non-null library, since it is dereferenced at once. It counts norms without a PDF, for
// example "4 de 30", hides the notice when none are missing, and re-runs the current query against
// the new library.
void PestanaBuscarNormas::setBiblioteca(std::shared_ptr<const BibliotecaNormativa> biblioteca)
{
    biblioteca_ = std::move(biblioteca);
    filtros_->setCategorias(biblioteca_->categoriasOfrecidas());
    int sinPdf = 0;
    for (const Norma& n : biblioteca_->normas)
        sinPdf += n.archivo ? 0 : 1;
    avisoSinPdf_->setTexto(QStringLiteral("%1 de %2 normas no tienen PDF importado: en ellas solo se busca por código, "
                                          "título y categoría.")
                               .arg(sinPdf)
                               .arg(biblioteca_->normas.size()));
    avisoSinPdf_->setVisible(sinPdf > 0);
    buscar();
}

void PestanaBuscarNormas::setConsulta(const QString& texto)
{
    // Only a real change goes through setText, whose textChanged then runs the search.
    if (entrada_->text() != texto)
        entrada_->setText(texto);
}

std::vector<TarjetaResultadoNorma*> PestanaBuscarNormas::tarjetas() const
{
    std::vector<TarjetaResultadoNorma*> lista;
    // Only widgets that are result cards are collected; other layout items are skipped.
    for (int i = 0; i < columnaResultados_->count(); ++i)
        if (auto* t = qobject_cast<TarjetaResultadoNorma*>(columnaResultados_->itemAt(i)->widget()))
            lista.push_back(t);
    return lista;
}

void PestanaBuscarNormas::buscar()
{
    // The counter is incremented before the null check, so any search already running becomes
    // stale even when no library is loaded.
    const quint64 mia = ++*generacion_;
    if (!biblioteca_)
        return;
    const QString texto = entrada_->text();
    ConsultaNormativa consulta = parseQuery(texto);
    // A query with nothing to search for records its parse and shows the empty-query card instead
    // of starting a worker.
    if (isEmptyQuery(consulta)) {
        consulta_ = consulta;
        mostrarComoBuscar();
        return;
    }
    // The filtered documents are copied, so the worker owns its input regardless of later changes
    // to biblioteca_.
    std::vector<DocumentoBusqueda> documentos;
    for (const DocumentoBusqueda& d : biblioteca_->indice)
        if (normFilter(d.norma, filtros_->filtros()))
            documentos.push_back(d);
    // enCurso_ counts the workers whose answers have not arrived yet, including stale ones.
    ++enCurso_;
    auto* vigilante = new QFutureWatcher<std::vector<ResultadoNorma>>(this);
    connect(vigilante, &QFutureWatcherBase::finished, this, [this, vigilante, mia, texto, consulta] {
        vigilante->deleteLater();
        --enCurso_;
        // Only the answer of the latest call is shown. consulta_ is updated here, not at the
        // start, so opening a result always uses the terms of the results on screen.
        if (*generacion_ != mia)
            return; // a newer query is on its way
        consulta_ = consulta;
        mostrar(texto, vigilante->result());
    });
    // The counter is shared by pointer, so the worker can still read it after the tab is
    // destroyed; its stop test becomes true once any later buscar or the destructor increments it.
    vigilante->setFuture(QtConcurrent::run([documentos = std::move(documentos), consulta, mia, generacion = generacion_] {
        return searchLibraryParalela(documentos, consulta, {}, [&] { return *generacion != mia; });
    }));
}

void PestanaBuscarNormas::vaciarResultados()
{
    vaciar(columnaResultados_);
    mostrados_.clear();
    // Resetting construidas_ restarts batching for the next result list.
    construidas_ = 0;
    masResultados_->hide();
}

void PestanaBuscarNormas::mostrarComoBuscar()
{
    vaciarResultados();
    cuenta_->hide();
    sinResultados_->hide();
    vaciar(listaComoBuscar_);
    const FiltrosNorma& f = filtros_->filtros();
    std::vector<const Norma*> lista;
    for (const Norma& n : biblioteca_->normas)
        if (f.vacios() ? n.favorita : normFilter(n, f))
            lista.push_back(&n);
    if (f.vacios())
        tituloComoBuscar_->setText(QStringLiteral("Favoritas (%1)").arg(lista.size()));
    else
        tituloComoBuscar_->setText(QStringLiteral("Normas que cumplen los filtros (%1)").arg(lista.size()));
    QWidget* dentro = comoBuscar_;
    if (lista.empty())
        listaComoBuscar_->addWidget(parrafo(f.vacios() ? QStringLiteral("Marca normas con la estrella para tenerlas a mano.")
                                                       : QStringLiteral("Ninguna norma cumple los filtros."),
                                            dentro));
    for (const Norma* n : lista) {
        auto* fila = new QWidget(dentro);
        auto* h = new QHBoxLayout(fila);
        h->setContentsMargins(0, 0, 0, 0);
        auto* estrella = botonEstrella(n->favorita, fila);
        connect(estrella, &QAbstractButton::clicked, this, [this, id = n->id] { emit alternarFavorita(id); });
        h->addWidget(estrella);
        auto* titulo = new QPushButton(n->codigo + QStringLiteral(" — ") + n->titulo, fila);
        titulo->setProperty("clase", "enlace");
        titulo->setCursor(Qt::PointingHandCursor);
        connect(titulo, &QPushButton::clicked, this, [this, id = n->id] { abrir(id, 0); });
        h->addWidget(titulo, 0);
        if (n->archivo)
            h->addWidget(insignia(QStringLiteral("PDF"), QStringLiteral("info"), fila));
        h->addWidget(insigniaEstado(n->estado, fila));
        h->addStretch();
        listaComoBuscar_->addWidget(fila);
    }
    comoBuscar_->show();
    // The empty-query view is also recorded in historial_ and announced with resultadosMostrados,
    // like a normal answer.
    historial_.push_back(entrada_->text());
    emit resultadosMostrados();
}

void PestanaBuscarNormas::mostrar(const QString& consulta, std::vector<ResultadoNorma> resultados)
{
    comoBuscar_->hide();
    vaciarResultados();
    historial_.push_back(consulta);
    if (resultados.empty()) {
        cuenta_->hide();
        // The suffix "con los filtros elegidos" is added only when filters are set and at least
        // one norm is excluded by them.
        const bool ocultas = !filtros_->filtros().vacios() &&
                             std::any_of(biblioteca_->normas.begin(), biblioteca_->normas.end(),
                                         [&](const Norma& n) { return !normFilter(n, filtros_->filtros()); });
        sinResultados_->setText(QStringLiteral("Sin resultados para «%1»%2.")
                                    .arg(consulta.trimmed(), ocultas ? QStringLiteral(" con los filtros elegidos")
                                                                     : QString()));
        sinResultados_->show();
        emit resultadosMostrados();
        return;
    }
    sinResultados_->hide();
    int total = 0;
    // Text matches are summed over all results. For example, 3 results with 2, 0 and 5 matches
    // give "3 normas · 7 coincidencias en el texto", while one result with none gives just "1
    // norma".
    for (const ResultadoNorma& r : resultados)
        total += r.totalCoincidencias;
    QString linea = resultados.size() == 1 ? QStringLiteral("1 norma")
                                           : QStringLiteral("%1 normas").arg(resultados.size());
    if (total > 0)
        linea += QStringLiteral(" · %1 coincidencias en el texto").arg(total);
    cuenta_->setText(linea);
    cuenta_->show();
    // Results are kept in full, but only the first batch becomes cards now.
    mostrados_ = std::move(resultados);
    agregarTanda();
    emit resultadosMostrados();
}

void PestanaBuscarNormas::agregarTanda()
{
    // Cards are built for what is on screen: a query matching hundreds of norms builds twenty at a time.
    const std::size_t hasta = std::min(mostrados_.size(), construidas_ + tarjetasPorTanda);
    for (; construidas_ < hasta; ++construidas_) {
        auto* t = new TarjetaResultadoNorma(mostrados_[construidas_], resultados_);
        connect(t, &TarjetaResultadoNorma::abrir, this, &PestanaBuscarNormas::abrir);
        connect(t, &TarjetaResultadoNorma::alternarFavorita, this, &PestanaBuscarNormas::alternarFavorita);
        columnaResultados_->addWidget(t);
    }
    // The remaining count drives the button's label, and the button is hidden at 0.
    const std::size_t resto = mostrados_.size() - construidas_;
    masResultados_->setText(QStringLiteral("Ver más resultados (%1)").arg(resto));
    masResultados_->setVisible(resto > 0);
}

void PestanaBuscarNormas::abrir(const QString& id, int pagina)
{
    QStringList terminos;
    // An article in the query becomes the term "articulo <n>", placed before the plain words, so
    // both are highlighted on the norm page.
    if (consulta_.articulo)
        terminos.push_back(QStringLiteral("articulo ") + *consulta_.articulo);
    terminos += consulta_.terminos;
    setPendingHighlights(terminos);
    // A page above 0 is appended to the id as "<id>@<page>", for example "<id>@7"; page 0 opens
    // the norm without a page.
    irA(QStringLiteral("normativa"), QStringLiteral("norma"),
        pagina > 0 ? QStringLiteral("%1@%2").arg(id).arg(pagina) : id);
}

} // namespace vellisca
