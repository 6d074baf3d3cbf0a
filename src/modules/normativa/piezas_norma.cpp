/*
 * Small builders shared by the norm views: a badge, the state badge, the favourite star and a
 * guarded opener for official links. Looks come from the "clase", "tono" and "marcada" properties,
 * which the style sheet reads.
 */
#include "modules/normativa/piezas_norma.h"

#include "base/error.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "models/norma.h"
#include "shell/boton_icono.h"

#include <QLabel>

namespace vellisca {

QLabel* insignia(const QString& texto, const QString& tono, QWidget* padre)
{
    auto* etiqueta = new QLabel(texto, padre);
    etiqueta->setTextFormat(Qt::PlainText);
    etiqueta->setProperty("clase", "insignia");
    etiqueta->setProperty("tono", tono);
    return etiqueta;
}

QLabel* insigniaEstado(const QString& estado, QWidget* padre)
{
    // An unknown state falls back to the entry for sinVerificar, so any string gives a badge.
    const norma::EstadoNorma* e = norma::estado(estado);
    if (!e)
        e = norma::estado(norma::sinVerificar);
    // The "pendiente" notice kind is shown with the "aviso" tone; other kinds are used as the tone
    // unchanged.
    const QString tono = e->tipoAviso == QLatin1String("pendiente") ? QStringLiteral("aviso") : e->tipoAviso;
    auto* etiqueta = insignia(e->etiqueta, tono, padre);
    etiqueta->setToolTip(e->explicacion);
    return etiqueta;
}

QAbstractButton* botonEstrella(bool marcada, QWidget* padre)
{
    auto* boton = new BotonIcono(padre);
    EstiloIcono estilo;
    estilo.rol = marcada ? Rol::amarilloOscuro : Rol::texto2;
    estilo.relleno = marcada;
    boton->setIcono(QStringLiteral("star"), estilo);
    const QString texto = marcada ? QStringLiteral("Quitar de favoritos") : QStringLiteral("Añadir a favoritos");
    boton->setToolTip(texto);
    boton->setAccessibleName(texto);
    // Not checkable: the button shows the state it was built with, and the caller handles the
    // click.
    boton->setCheckable(false);
    boton->setProperty("marcada", marcada);
    return boton;
}

void abrirEnlaceOficial(const QString& direccion)
{
    // The address comes from a package or an edit: only a web address may reach the system's opener.
    if (!esEnlaceWeb(direccion))
        throw Error(QStringLiteral("No se pudo abrir el enlace: solo se abren direcciones web (http o https)."));
    try {
        plataforma().abrirEnlace(direccion.trimmed());
    } catch (const Error& e) {
        // Errors from the platform opener are rethrown with the same prefix as the refusal above.
        throw Error(QStringLiteral("No se pudo abrir el enlace: ") + e.mensaje());
    }
}

} // namespace vellisca
