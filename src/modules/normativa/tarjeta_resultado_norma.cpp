/*
 * Builds one search result as a card: the title and every match open the norm, the star asks to
 * toggle the favourite, and a provenance line shows document, code, revision and the official
 * link. Only the first coincidenciasVisibles matches are built at once; the rest are built on the
 * first click of a toggle button and then shown or hidden. Each match is an EtiquetaCoincidencia
 * that emits activada with its page, which the card forwards as abrir with the norm's id.
 */
#include "modules/normativa/tarjeta_resultado_norma.h"

#include "base/fechas.h"
#include "modules/normativa/piezas_norma.h"
#include "shell/intentar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellisca {

namespace {

QLabel* textoPlano(const QString& texto, QWidget* padre)
{
    auto* etiqueta = new QLabel(texto, padre);
    etiqueta->setTextFormat(Qt::PlainText);
    etiqueta->setWordWrap(true);
    return etiqueta;
}

} // namespace

EtiquetaCoincidencia::EtiquetaCoincidencia(const CoincidenciaNorma& c, QWidget* padre)
    : QLabel(padre), pagina_(c.pagina)
{
    // The heading reads "Pág. 12" or, with an article, "Pág. 12 · Art. 5"; it is escaped for the
    // rich-text label and also used as the accessible name.
    QString cabeza = QStringLiteral("Pág. %1").arg(c.pagina);
    if (c.articulo)
        cabeza += QStringLiteral(" · Art. ") + *c.articulo;
    setTextFormat(Qt::RichText);
    setText(QStringLiteral("<b>%1</b> %2").arg(cabeza.toHtmlEscaped(), textoRico(c.fragmento)));
    setWordWrap(true);
    setCursor(Qt::PointingHandCursor);
    // Tab focus lets keyboard users reach the match; keyPressEvent then activates it.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(cabeza);
    setProperty("clase", "coincidencia-norma");
}

// Walks the highlight ranges in order, escaping both plain and highlighted pieces; a range that
// starts before the end of the last one drawn is skipped whole. For "abcdef" with (1,3), (2,4),
// (4,5): "a", highlighted "bc", (2,4) skipped, "d", highlighted "e", then "f".
QString EtiquetaCoincidencia::textoRico(const Fragmento& f)
{
    QString html;
    qsizetype hecho = 0;
    for (const auto& [inicio, fin] : f.resaltados) {
        if (inicio < hecho)
            continue; // overlaps the one already drawn
        html += f.fragmento.mid(hecho, inicio - hecho).toHtmlEscaped();
        // The text colour is set with the background, so the highlighted text does not take the
        // label's own colour.
        html += QStringLiteral("<span style=\"background:#ffe066;color:#111111;\">") +
                f.fragmento.mid(inicio, fin - inicio).toHtmlEscaped() + QStringLiteral("</span>");
        hecho = fin;
    }
    html += f.fragmento.mid(hecho).toHtmlEscaped();
    return html;
}

void EtiquetaCoincidencia::mousePressEvent(QMouseEvent* evento)
{
    // Only the left button activates; other buttons get the normal label handling.
    if (evento->button() == Qt::LeftButton) {
        emit activada(pagina_);
        return;
    }
    QLabel::mousePressEvent(evento);
}

void EtiquetaCoincidencia::keyPressEvent(QKeyEvent* evento)
{
    // Return, Enter and Space activate the focused match like a click.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter || evento->key() == Qt::Key_Space) {
        emit activada(pagina_);
        return;
    }
    QLabel::keyPressEvent(evento);
}

TarjetaResultadoNorma::TarjetaResultadoNorma(const ResultadoNorma& r, QWidget* padre)
    : QFrame(padre), id_(r.id)
{
    setProperty("clase", "tarjeta");
    auto* columna = new QVBoxLayout(this);
    const Norma& n = r.norma;

    auto* cabeza = new QHBoxLayout;
    titulo_ = new QPushButton(n.codigo + QStringLiteral(" — ") + n.titulo, this);
    titulo_->setProperty("clase", "enlace");
    titulo_->setCursor(Qt::PointingHandCursor);
    // The title sends page 0; a match sends its own page.
    connect(titulo_, &QPushButton::clicked, this, [this] { emit abrir(id_, 0); });
    cabeza->addWidget(titulo_, 1, Qt::AlignLeft);
    cabeza->addWidget(insigniaEstado(n.estado, this));
    estrella_ = botonEstrella(n.favorita, this);
    connect(estrella_, &QAbstractButton::clicked, this, [this] { emit alternarFavorita(id_); });
    cabeza->addWidget(estrella_);
    columna->addLayout(cabeza);

    // Where the data came from, so that the student can judge whether to trust it.
    const QString documento = n.archivo ? QStringLiteral("%1 (%2 pág.)").arg(n.archivo->nombre).arg(n.archivo->paginas)
                                        : QStringLiteral("sin PDF importado");
    QString codigo = n.codigo;
    if (!n.dispositivo.isEmpty())
        codigo += QStringLiteral(" · ") + n.dispositivo;
    QString revision = QStringLiteral("sin revisar");
    if (!n.fechaRevision.isEmpty()) {
        revision = formatearFecha(n.fechaRevision);
        if (!n.revisadoPor.isEmpty())
            revision += QStringLiteral(" (%1)").arg(n.revisadoPor);
    }
    auto* procedencia = new QHBoxLayout;
    auto* datos = new QLabel(QStringLiteral("<b>Documento:</b> %1 &nbsp; <b>Código:</b> %2 &nbsp; <b>Revisión:</b> %3")
                                 .arg(documento.toHtmlEscaped(), codigo.toHtmlEscaped(), revision.toHtmlEscaped()),
                             this);
    datos->setTextFormat(Qt::RichText);
    datos->setWordWrap(true);
    datos->setProperty("clase", "detalle-resultado");
    procedencia->addWidget(datos, 1);
    if (const auto enlace = n.enlaceAbrible()) {
        auto* fuente = new QPushButton(QStringLiteral("Fuente oficial"), this);
        fuente->setProperty("clase", "enlace");
        fuente->setCursor(Qt::PointingHandCursor);
        fuente->setToolTip(*enlace);
        // The address is copied into the lambda; intentar handles the error that
        // abrirEnlaceOficial throws for an address it refuses or cannot open.
        connect(fuente, &QPushButton::clicked, this, [direccion = *enlace] { intentar([&] { abrirEnlaceOficial(direccion); }); });
        procedencia->addWidget(fuente);
    } else {
        auto* sin = textoPlano(QStringLiteral("Sin enlace oficial registrado"), this);
        sin->setWordWrap(false);
        sin->setProperty("clase", "detalle-resultado");
        procedencia->addWidget(sin);
    }
    columna->addLayout(procedencia);

    // Builds one match label, forwards its activada as abrir and keeps it in coincidencias_; used
    // now and, copied into the toggle, later.
    const auto agregar = [this](const CoincidenciaNorma& c, QWidget* dentro, QVBoxLayout* donde) {
        auto* e = new EtiquetaCoincidencia(c, dentro);
        connect(e, &EtiquetaCoincidencia::activada, this, [this](int pagina) { emit abrir(id_, pagina); });
        coincidencias_.push_back(e);
        donde->addWidget(e);
    };
    // With 7 matches and a limit of 3, three are built now and the toggle reads "Ver 4 más".
    const int visibles = std::min<int>(coincidenciasVisibles, int(r.coincidencias.size()));
    for (int i = 0; i < visibles; ++i)
        agregar(r.coincidencias[std::size_t(i)], this, columna);
    const int resto = int(r.coincidencias.size()) - visibles;
    if (resto > 0) {
        // The further matches are built only when asked for.
        extra_ = new QWidget(this);
        auto* columnaExtra = new QVBoxLayout(extra_);
        columnaExtra->setContentsMargins(0, 0, 0, 0);
        extra_->hide();
        columna->addWidget(extra_);
        mas_ = new QPushButton(QStringLiteral("Ver %1 más").arg(resto), this);
        mas_->setProperty("clase", "enlace");
        mas_->setCursor(Qt::PointingHandCursor);
        connect(mas_, &QPushButton::clicked, this,
                [this, resto, agregar, resultado = r, columnaExtra, visibles]() mutable {
                    // An empty extra column means the hidden matches were never built; later
                    // clicks only change visibility.
                    if (columnaExtra->count() == 0)
                        for (std::size_t i = std::size_t(visibles); i < resultado.coincidencias.size(); ++i)
                            agregar(resultado.coincidencias[i], extra_, columnaExtra);
                    const bool abrirlas = extra_->isHidden();
                    extra_->setVisible(abrirlas);
                    mas_->setText(abrirlas ? QStringLiteral("Mostrar menos") : QStringLiteral("Ver %1 más").arg(resto));
                });
        columna->addWidget(mas_, 0, Qt::AlignLeft);
    }
    // Shown when the search sent fewer matches than it found, for example "Se muestran 5 de 40"; a
    // result with no matches gets no such line.
    if (r.totalCoincidencias > int(r.coincidencias.size()) && !r.coincidencias.empty())
        columna->addWidget(textoPlano(QStringLiteral("Se muestran %1 de %2. Abre la norma para ver todas.")
                                          .arg(r.coincidencias.size())
                                          .arg(r.totalCoincidencias),
                                      this));
}

} // namespace vellisca
