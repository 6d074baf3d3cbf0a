/*
 * Builds one card per resource group from the link table. Each card has an optional type badge, a
 * wrapping description, and one row per link whose Abrir button opens the address in the browser.
 * Every button is also kept in botones_, in the order it was created.
 */
#include "shell/grupos_recursos.h"

#include "files/plataforma_actual.h"
#include "models/enlaces_vellisca.h"
#include "shell/enlace_con_aviso.h"
#include "shell/tarjeta.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellisca {

// Maps a resource type to a badge tone: gratuito to ok, premium to marca, and any other value,
// empty included, to neutro.
const char* tonoInsigniaRecurso(const QString& tipo)
{
    if (tipo == QLatin1String("gratuito"))
        return "ok";
    if (tipo == QLatin1String("premium"))
        return "marca";
    return "neutro";
}

GruposRecursos::GruposRecursos(QWidget* padre) : QWidget(padre)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(12);
    for (const GrupoRecursos& grupo : tablaEnlaces().recursos) {
        auto* tarjeta = new Tarjeta(grupo.titulo, {}, this);
        // Types with no badge text get no badge label at all.
        if (const QString insignia = insigniaTipoRecurso(grupo.tipo); !insignia.isEmpty()) {
            auto* etiqueta = new QLabel(insignia, tarjeta);
            etiqueta->setProperty("clase", "insignia");
            etiqueta->setProperty("tono", tonoInsigniaRecurso(grupo.tipo));
            tarjeta->agregarAccion(etiqueta);
        }
        auto* detalle = new QLabel(grupo.detalle, tarjeta);
        detalle->setWordWrap(true);
        detalle->setProperty("clase", "descripcion");
        tarjeta->contenido()->addWidget(detalle);
        for (const EnlaceRecurso& enlace : grupo.enlaces) {
            auto* fila = new QHBoxLayout;
            auto* titulo = new QLabel(enlace.titulo, tarjeta);
            titulo->setWordWrap(true);
            auto* abrir = new QPushButton(QStringLiteral("Abrir"), tarjeta);
            abrir->setToolTip(enlace.url);
            abrir->setAccessibleName(QStringLiteral("Abrir %1 en el navegador").arg(enlace.titulo));
            // The lambda keeps its own copy of the address, and any failure to open it goes
            // through abrirEnlaceConAviso.
            connect(abrir, &QPushButton::clicked, this, [url = enlace.url] { abrirEnlaceConAviso(plataforma(), url); });
            botones_.append(abrir);
            // Stretch 1 lets the title take the row's spare width and wrap, while the button keeps
            // its natural size.
            fila->addWidget(titulo, 1);
            fila->addWidget(abrir);
            tarjeta->contenido()->addLayout(fila);
        }
        columna->addWidget(tarjeta);
    }
}

} // namespace vellisca
