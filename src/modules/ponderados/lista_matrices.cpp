/*
 * Shows the stored matrices as cards in a three-page stack (loading, empty, cards) and opens the
 * new-matrix dialog. recargar reads every record from the matrix repository, removes the previous
 * cards, and then either shows the empty page or lays out one card per record in adaptive columns.
 * A card opens its matrix by routing to "ponderados" with "m" and the record id. It does so when a
 * left click is released inside it or when Return/Enter is pressed. The dialog is held in a
 * guarded pointer, so a second request while it is alive is ignored.
 */
#include "modules/ponderados/lista_matrices.h"

#include "base/enrutador.h"
#include "base/fechas.h"
#include "models/matriz.h"
#include "models/repositorio_matrices.h"
#include "modules/ponderados/dialogo_nueva_matriz.h"
#include "shell/cabecera.h"
#include "shell/columnas_adaptables.h"
#include "shell/iconos.h"
#include "shell/intentar.h"
#include "shell/vacio.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vellisca {

namespace {

// These are the page indices of vistas_, in the order the constructor adds the pages: 0 loading, 1
// the empty notice, 2 the card grid.
enum Vista { cargando, vacia, conMatrices };

// Routes to the matrix editor for the given id. It is also handed to the new-matrix dialog as its
// creation callback, so a freshly stored matrix opens at once.
void abrirMatriz(const QString& id)
{
    irA(QStringLiteral("ponderados"), QStringLiteral("m"), id);
}

class TarjetaMatriz : public QFrame {
public:
    explicit TarjetaMatriz(const RegistroAlmacenado& registro) : id_(registro.id)
    {
        setProperty("clase", "tarjeta");
        setObjectName(QStringLiteral("tarjeta-matriz"));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        // The stored JSON is normalized first, so the name and counts come from the normalized
        // Matriz rather than from the raw record.
        const Matriz m = normalizarMatriz(registro.datos);
        setAccessibleName(m.nombre);
        auto* columna = new QVBoxLayout(this);
        columna->setContentsMargins(16, 14, 16, 14);
        auto* nombre = new QLabel(m.nombre);
        nombre->setTextFormat(Qt::PlainText);
        nombre->setProperty("clase", "titulo-tarjeta");
        nombre->setWordWrap(true);
        columna->addWidget(nombre);
        // The footer counts rooms, entries in valores and the formatted update time; for example,
        // 5 rooms with 3 stored values read "5 ambientes · 3 relaciones · …".
        auto* pie = new QLabel(QStringLiteral("%1 ambientes · %2 relaciones · %3")
                                   .arg(m.ambientes.size())
                                   .arg(m.valores.size())
                                   .arg(formatearFecha(registro.actualizado)));
        pie->setProperty("clase", "tenue");
        columna->addWidget(pie);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* evento) override
    {
        // Opening needs the release to still be inside the card, so pressing and then dragging off
        // the card opens nothing.
        if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
            abrirMatriz(id_);
    }
    void keyPressEvent(QKeyEvent* evento) override
    {
        // Return and Enter open the matrix the same way a click does; every other key falls
        // through to QFrame's default handling.
        if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)
            abrirMatriz(id_);
        else
            QFrame::keyPressEvent(evento);
    }

private:
    QString id_;
};

} // namespace

ListaMatrices::ListaMatrices(QWidget* padre) : QWidget(padre)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(18);
    auto* cabecera = new Cabecera(QStringLiteral("Diagramas ponderados"),
                                  QStringLiteral("Califica la relación entre cada par de ambientes; la aplicación "
                                                 "calcula la ponderación de cada uno y dibuja el diagrama con líneas "
                                                 "según la intensidad."));
    auto* nuevo = new QPushButton(iconoPrimario(QStringLiteral("plus")), QStringLiteral("Nueva matriz"));
    nuevo->setObjectName(QStringLiteral("nuevo"));
    nuevo->setProperty("primario", true);
    connect(nuevo, &QPushButton::clicked, this, &ListaMatrices::abrirNuevo);
    cabecera->agregarAccion(nuevo);
    columna->addWidget(cabecera);
    vistas_ = new QStackedWidget;
    auto* espera = new QLabel(QStringLiteral("Cargando…"));
    espera->setProperty("clase", "tenue");
    vistas_->addWidget(espera);
    auto* vacio = new Vacio(QStringLiteral("share-2"), QStringLiteral("Todavía no tienes matrices de relaciones. Crea "
                                                                      "una en blanco o con los ambientes de un "
                                                                      "programa arquitectónico."));
    auto* primero = new QPushButton(QStringLiteral("Crear la primera"));
    primero->setProperty("primario", true);
    connect(primero, &QPushButton::clicked, this, &ListaMatrices::abrirNuevo);
    vacio->contenido()->addWidget(primero, 0, Qt::AlignCenter);
    vistas_->addWidget(vacio);
    rejilla_ = new QWidget;
    auto* columnaRejilla = new QVBoxLayout(rejilla_);
    columnaRejilla->setContentsMargins(0, 0, 0, 0);
    vistas_->addWidget(rejilla_);
    columna->addWidget(vistas_);
    columna->addStretch(1);
}

void ListaMatrices::recargar()
{
    std::vector<RegistroAlmacenado> registros;
    // When listing fails, intentar returns false and the current page and cards stay exactly as
    // they were.
    if (!intentar([&] { registros = matrices().listar(); }))
        return;
    auto* disposicion = static_cast<QVBoxLayout*>(rejilla_->layout());
    // Old cards are hidden and detached at once so they leave the layout immediately; deleteLater
    // defers their destruction to the event loop.
    while (QLayoutItem* item = disposicion->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    if (registros.empty()) {
        vistas_->setCurrentIndex(vacia);
        return;
    }
    // All cards go into a single ColumnasAdaptables with 280 as column width, in the order listar
    // returned the records.
    auto* caja = new ColumnasAdaptables(12, 14);
    caja->setAnchoColumna(280);
    for (const RegistroAlmacenado& registro : registros)
        caja->agregar(new TarjetaMatriz(registro));
    disposicion->addWidget(caja);
    vistas_->setCurrentIndex(conMatrices);
}

void ListaMatrices::abrirNuevo()
{
    // While an earlier dialog still exists this does nothing; the QPointer becomes null once that
    // dialog is destroyed, allowing a new one.
    if (dialogo_)
        return;
    dialogo_ = new DialogoNuevaMatriz(window(), &abrirMatriz);
    // On close, a route still on ponderados/nuevo is sent back to the plain list. If creating
    // already navigated to the new matrix, the route differs and is left alone.
    connect(dialogo_, &Dialogo::cerrado, this, [] {
        const Ruta& ruta = Enrutador::instancia().ruta();
        if (ruta.modulo == QLatin1String("ponderados") && ruta.sub == QLatin1String("nuevo"))
            irA(QStringLiteral("ponderados"));
    });
    dialogo_->abrir();
}

} // namespace vellisca
