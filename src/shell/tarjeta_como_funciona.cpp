/*
 * Builds the explanation card from a title, numbered steps and an optional note, and switches
 * between the full body and a small reopen button. oculta_ is the only state. It is read from the
 * store's settings at construction and written back by setOculta. mostrarEstado makes exactly one
 * of cuerpo_ and abrir_ visible from it. Store errors are caught on both reading and writing, so
 * the card works without a store and then starts shown.
 */
#include "shell/tarjeta_como_funciona.h"

#include "store/almacen.h"
#include "store/almacen_actual.h"
#include "store/colecciones.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellisca {

using namespace Qt::StringLiterals;

TarjetaComoFunciona::TarjetaComoFunciona(const QString& id, const QString& titulo, const std::vector<Paso>& pasos,
                                         const QString& nota, QWidget* padre)
    : QFrame(padre)
    , id_(id)
    , cuerpo_(new QWidget)
    , abrir_(new QPushButton(u" ¿Cómo funciona?"_s))
{
    setObjectName(u"comoFunciona"_s);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    auto* interior = new QVBoxLayout(cuerpo_);
    auto* cabeza = new QLabel(titulo);
    cabeza->setTextFormat(Qt::PlainText);
    cabeza->setStyleSheet(u"font-weight: 700;"_s);
    interior->addWidget(cabeza);
    int n = 1;
    for (const auto& [inicio, resto] : pasos) {
        // Both parts are HTML-escaped before going into rich text, so the bold tag is the only
        // markup; n counts from 1, so ("Abre", " el archivo") as the second step shows "2.
        // <b>Abre</b> el archivo".
        auto* paso = new QLabel(u"%1. <b>%2</b>%3"_s.arg(n++).arg(inicio.toHtmlEscaped(), resto.toHtmlEscaped()));
        paso->setTextFormat(Qt::RichText);
        paso->setWordWrap(true);
        interior->addWidget(paso);
    }
    if (!nota.isEmpty()) {
        auto* l = new QLabel(nota);
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        l->setProperty("rol", u"secundario"_s);
        interior->addWidget(l);
    }
    auto* ocultar = new QPushButton(u"Ocultar esta explicación"_s);
    ocultar->setObjectName(u"ocultarExplicacion"_s);
    connect(ocultar, &QPushButton::clicked, this, [this] { setOculta(true); });
    interior->addWidget(ocultar, 0, Qt::AlignLeft);
    abrir_->setObjectName(u"abrirExplicacion"_s);
    connect(abrir_, &QPushButton::clicked, this, [this] { setOculta(false); });
    columna->addWidget(cuerpo_);
    columna->addWidget(abrir_, 0, Qt::AlignLeft);
    // Read before the first mostrarEstado, so the card appears in its saved state from the start.
    oculta_ = leerOculta(id_);
    mostrarEstado();
}

bool TarjetaComoFunciona::leerOculta(const QString& id)
{
    try {
        if (!hayAlmacen())
            return false;
        const auto r = almacen().obtener(colecciones::ajustes, clave(id));
        // Only an object whose "valor" is exactly "oculta" counts as hidden; a missing record, a
        // non-object, another text, or a non-string "valor" (whose lookup throws and is caught
        // below) all mean shown.
        return r && r->datos.is_object() && r->datos.value("valor", std::string()) == "oculta";
    } catch (const std::exception&) {
        return false;
    }
}

void TarjetaComoFunciona::setOculta(bool oculta)
{
    // The state in memory changes before the store is touched, so the card still toggles when
    // saving fails.
    oculta_ = oculta;
    try {
        if (hayAlmacen()) {
            // Shown is kept as no record at all, so reopening deletes the key instead of writing a
            // second value.
            if (oculta)
                almacen().guardar(colecciones::ajustes, clave(id_), nlohmann::ordered_json{{"valor", "oculta"}});
            else
                almacen().eliminarDefinitivamente(colecciones::ajustes, clave(id_));
        }
    } catch (const std::exception&) {
        // Not remembering the choice only means the card shows again next time.
    }
    mostrarEstado();
}

void TarjetaComoFunciona::mostrarEstado()
{
    cuerpo_->setVisible(!oculta_);
    abrir_->setVisible(oculta_);
}

} // namespace vellisca
