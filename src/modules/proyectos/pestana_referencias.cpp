/*
 * Keeps the project's references, each a title with an optional link and note. A form sits above a
 * list rebuilt from the project. validar runs on each change to the title or the link, and enables
 * the add button only for a non-blank title with an empty or accepted link. Adding and deleting
 * change a copy of the project, hand it back with true through enlace_ and rebuild the list.
 */
#include "modules/proyectos/pestana_referencias.h"

#include "base/listas_por_id.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "models/proyecto.h"
#include "modules/proyectos/modelo/enlace_proyecto.h"
#include "modules/proyectos/piezas_proyecto.h"
#include "shell/enlace_con_aviso.h"
#include "shell/etiqueta_campo.h"
#include "shell/hoja_estilo.h"
#include "shell/intentar.h"
#include "shell/preguntar.h"
#include "shell/vaciar_disposicion.h"
#include "store/identificadores.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellisca {

using namespace piezasProyecto;

PestanaReferencias::PestanaReferencias(EnlaceProyecto* enlace, QWidget* padre) : QWidget(padre), enlace_(enlace)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(8);
    // Adds each line edit to the column in call order, so the form reads title, link, the link's
    // message, then note.
    auto campo = [&](const QString& nombre, const QString& indicacion) {
        auto* linea = new QLineEdit;
        linea->setAccessibleName(nombre);
        linea->setPlaceholderText(indicacion);
        columna->addWidget(linea);
        return linea;
    };
    titulo_ = campo(QStringLiteral("Título de la referencia"), QStringLiteral("Título (obra, libro, artículo…)"));
    url_ = campo(QStringLiteral("Enlace"), QStringLiteral("Enlace (opcional): https://…"));
    mensajeUrl_ = mensajeCampo();
    mensajeUrl_->setText(QStringLiteral("El enlace debe empezar por http:// o https://"));
    columna->addWidget(mensajeUrl_);
    nota_ = campo(QStringLiteral("Nota de la referencia"), QStringLiteral("Por qué es útil (opcional)"));
    auto* fila = new QHBoxLayout;
    fila->addStretch(1);
    anadir_ = new QPushButton(iconoPrimario(QStringLiteral("plus")), QStringLiteral("Añadir referencia"));
    anadir_->setProperty("primario", true);
    anadir_->setEnabled(false);
    fila->addWidget(anadir_);
    columna->addLayout(fila);
    connect(titulo_, &QLineEdit::textChanged, this, &PestanaReferencias::validar);
    connect(url_, &QLineEdit::textChanged, this, &PestanaReferencias::validar);
    connect(anadir_, &QPushButton::clicked, this, &PestanaReferencias::anadir);
    lista_ = new QVBoxLayout;
    lista_->setSpacing(0);
    columna->addLayout(lista_);
    columna->addStretch(1);
    reconstruir();
}

void PestanaReferencias::validar()
{
    const QString url = url_->text().trimmed();
    // An empty link is allowed; only a non-empty link that esUrl rejects shows the message, marks
    // the field and blocks adding.
    const bool malo = !url.isEmpty() && !esUrl(url);
    mensajeUrl_->setVisible(malo);
    url_->setProperty("invalido", malo);
    repulir(url_);
    // The title is trimmed, so a title of only spaces keeps the button disabled.
    anadir_->setEnabled(!titulo_->text().trimmed().isEmpty() && !malo);
}

void PestanaReferencias::reconstruir()
{
    vaciarDisposicion(lista_);
    const std::vector<ReferenciaProyecto> referencias = enlace_->proyecto().referencias;
    if (referencias.empty()) {
        lista_->addWidget(etiqueta(QStringLiteral("Guarda obras de referencia, libros, artículos o páginas web.")));
        return;
    }
    for (const ReferenciaProyecto& referencia : referencias) {
        const QString id = referencia.id;
        // Copied so the open button's lambda holds the address by value.
        const QString url = referencia.url;
        auto* fila = new QFrame;
        fila->setProperty("clase", "fila-lista");
        auto* disposicion = new QHBoxLayout(fila);
        disposicion->setContentsMargins(0, 8, 0, 8);
        auto* textos = new QVBoxLayout;
        textos->setSpacing(2);
        auto* titulo = new QLabel(referencia.titulo);
        titulo->setTextFormat(Qt::PlainText);
        titulo->setProperty("clase", "titulo-tarea");
        titulo->setWordWrap(true);
        textos->addWidget(titulo);
        if (!referencia.nota.isEmpty())
            textos->addWidget(etiqueta(referencia.nota, "descripcion"));
        // The stored address is shown as selectable text even when esUrl rejects it; only the
        // button below can open it.
        if (!url.isEmpty()) {
            auto* direccion = etiqueta(url);
            direccion->setTextInteractionFlags(Qt::TextSelectableByMouse);
            textos->addWidget(direccion);
        }
        disposicion->addLayout(textos, 1);
        // Only an address the program accepts is handed to the system; an imported one may be anything.
        if (esUrl(url)) {
            auto* abrir = new QPushButton(icono(QStringLiteral("external-link"), Rol::texto2), QStringLiteral("Abrir"));
            abrir->setToolTip(QStringLiteral("Abrir en el navegador"));
            connect(abrir, &QPushButton::clicked, this,
                    [url] { intentar([&] { abrirEnlaceConAviso(plataforma(), url.trimmed()); }); });
            disposicion->addWidget(abrir, 0, Qt::AlignTop);
        }
        auto* quitar = botonIcono(QStringLiteral("trash-2"), QStringLiteral("Borrar referencia"));
        connect(quitar, &QToolButton::clicked, this, [this, id] { borrar(id); }, Qt::QueuedConnection);
        disposicion->addWidget(quitar, 0, Qt::AlignTop);
        lista_->addWidget(fila);
    }
}

void PestanaReferencias::anadir()
{
    const QString titulo = titulo_->text().trimmed();
    const QString url = url_->text().trimmed();
    // anadir is public, so it repeats validar's checks instead of relying on the button's state.
    if (titulo.isEmpty() || (!url.isEmpty() && !esUrl(url)))
        return;
    Proyecto proyecto = enlace_->proyecto();
    // A fresh id with the prefix "ref-", the trimmed title, link and note, and the current time;
    // the last field is left empty.
    ponerPrimero(proyecto.referencias, ReferenciaProyecto{nuevoIdAlmacen(QStringLiteral("ref-")), titulo, url,
                                                          nota_->text().trimmed(), ahora(), {}});
    // Clearing the title and the link emits textChanged, which runs validar and disables the
    // button again.
    titulo_->clear();
    url_->clear();
    nota_->clear();
    enlace_->cambiarProyecto(proyecto, true);
    reconstruir();
}

void PestanaReferencias::borrar(const QString& id)
{
    // If the question is declined, the reference stays and nothing is rebuilt.
    if (!preguntar(QStringLiteral("¿Borrar esta referencia?"), this))
        return;
    Proyecto proyecto = enlace_->proyecto();
    quitarPorId(proyecto.referencias, id);
    enlace_->cambiarProyecto(proyecto, true);
    reconstruir();
}

} // namespace vellisca
