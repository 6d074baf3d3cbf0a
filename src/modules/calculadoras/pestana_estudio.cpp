/*
 * Shows and drives a study timer owned elsewhere: a ring, start/pause, skip and reset buttons, a
 * session summary and four duration fields. The buttons call the timer directly, and every
 * cambiado from the timer runs actualizar. actualizar refreshes the button label, the notice and
 * the counts, and rewrites the fields when the durations differ. configuracionMostrada_ holds the
 * durations the fields show, so actualizar can tell a change made elsewhere from one the student
 * just typed.
 */
#include "modules/calculadoras/pestana_estudio.h"

#include "base/numeros.h"
#include "models/temporizador_estudio.h"
#include "modules/calculadoras/anillo_estudio.h"
#include "shell/apariencia.h"
#include "shell/aviso.h"
#include "shell/campo_numero.h"
#include "shell/columnas_adaptables.h"
#include "shell/hoja_estilo.h"
#include "shell/tarjeta.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellisca {

PestanaEstudio::PestanaEstudio(TemporizadorEstudio& temporizador, QWidget* padre)
    : QWidget(padre), temporizador_(temporizador), configuracionMostrada_(temporizador.configuracion())
{
    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    auto* fila = new ColumnasAdaptables(2, Apariencia::instancia().rem(1));
    disposicion->addWidget(fila);

    auto* reloj = new Tarjeta;
    anillo_ = new AnilloEstudio(temporizador_);
    reloj->contenido()->addWidget(anillo_, 0, Qt::AlignHCenter);
    aviso_ = new Aviso(TipoAviso::ok, {});
    reloj->contenido()->addWidget(aviso_);

    auto* botones = new QHBoxLayout;
    botones->setSpacing(8);
    botones->addStretch(1);
    principal_ = new QPushButton;
    principal_->setObjectName(QStringLiteral("principal"));
    auto* saltar = new QPushButton(QStringLiteral("Saltar fase"));
    auto* reiniciar = new QPushButton(QStringLiteral("Reiniciar"));
    for (QPushButton* boton : {principal_, saltar, reiniciar}) {
        boton->setCursor(Qt::PointingHandCursor);
        botones->addWidget(boton);
    }
    botones->addStretch(1);
    reloj->contenido()->addLayout(botones);
    // One button both starts and pauses, deciding from activo at the moment of the click; its
    // label is set separately in actualizar.
    connect(principal_, &QPushButton::clicked, this, [this] {
        if (temporizador_.activo())
            temporizador_.pausar();
        else
            temporizador_.iniciar();
    });
    connect(saltar, &QPushButton::clicked, &temporizador_, &TemporizadorEstudio::saltar);
    connect(reiniciar, &QPushButton::clicked, &temporizador_, &TemporizadorEstudio::reiniciar);

    resumen_ = new QLabel;
    resumen_->setProperty("clase", "tenue");
    resumen_->setWordWrap(true);
    resumen_->setAlignment(Qt::AlignHCenter);
    reloj->contenido()->addWidget(resumen_);
    reloj->contenido()->addStretch(1);

    auto* duraciones = new Tarjeta(QStringLiteral("Duraciones (minutos)"));
    // Every field needs at least 1: a phase of no length would end at every tick and count empty blocks.
    auto agregar = [this, duraciones](const QString& etiqueta, double ConfiguracionEstudio::*campo, const QString& id) {
        OpcionesCampoNumero opciones;
        opciones.minimo = 1;
        opciones.id = id;
        // The pointer-to-member lets one helper serve all four durations; each field starts from,
        // and is bound to, its member of configuracionMostrada_.
        auto* numero = new CampoNumero(etiqueta, configuracionMostrada_.*campo, opciones);
        connect(numero, &CampoNumero::valorCambiado, this, [this, campo](std::optional<double> valor) {
            // An emptied field changes nothing, so the timer keeps its last valid duration.
            if (!valor)
                return;
            // Starts from the timer's own configuration, not from what is shown, so only this one
            // duration changes; the value is rounded to whole minutes, so 12.6 becomes 13.
            ConfiguracionEstudio nueva = temporizador_.configuracion();
            nueva.*campo = redondearA(*valor, 0);
            // Mirrored before configurar so that actualizar, comparing against
            // configuracionMostrada_, sees nothing new for this edit and leaves the field as the
            // student typed it.
            configuracionMostrada_.*campo = nueva.*campo;
            temporizador_.configurar(nueva);
        });
        duraciones->contenido()->addWidget(numero);
        return numero;
    };
    trabajo_ = agregar(QStringLiteral("Trabajo"), &ConfiguracionEstudio::trabajo, QStringLiteral("trabajo"));
    descanso_ = agregar(QStringLiteral("Descanso corto"), &ConfiguracionEstudio::descanso, QStringLiteral("descanso"));
    descansoLargo_ = agregar(QStringLiteral("Descanso largo"), &ConfiguracionEstudio::descansoLargo,
                             QStringLiteral("descanso-largo"));
    cadaCuantos_ = agregar(QStringLiteral("Descanso largo cada (bloques)"), &ConfiguracionEstudio::cadaCuantos,
                           QStringLiteral("cada-cuantos"));
    auto* nota = new QLabel(QStringLiteral(
        "Cambiar una duración reinicia el temporizador. Al terminar cada fase suena un aviso corto."));
    nota->setProperty("clase", "tenue");
    nota->setWordWrap(true);
    duraciones->contenido()->addWidget(nota);
    duraciones->contenido()->addStretch(1);

    fila->agregar(reloj, 3);
    fila->agregar(duraciones, 2);

    connect(&temporizador_, &TemporizadorEstudio::cambiado, this, &PestanaEstudio::actualizar);
    // Run once so the label, notice, summary and fields are filled before the first signal from
    // the timer.
    actualizar();
}

void PestanaEstudio::actualizar()
{
    const bool activo = temporizador_.activo();
    // Three labels: Pausar while running, Continuar when a phase is under way but paused, Empezar
    // otherwise.
    principal_->setText(activo                          ? QStringLiteral("Pausar")
                        : temporizador_.faseEmpezada() ? QStringLiteral("Continuar")
                                                       : QStringLiteral("Empezar"));
    // primario must end up as the opposite of activo. The property is written and repulir called
    // only when it is currently wrong, for example a running timer whose button still has primario
    // true.
    if (principal_->property("primario").toBool() == activo) {
        principal_->setProperty("primario", !activo);
        repulir(principal_);
    }

    aviso_->setTexto(temporizador_.aviso());
    aviso_->setVisible(!temporizador_.aviso().isEmpty());

    const EstadoEstudio& estado = temporizador_.estado();
    // completadosLeidos_ starts at -1, so the first call always reads bloquesDeHoy; after that it
    // is asked again only when the count of completed blocks moves.
    if (estado.completados != completadosLeidos_) {
        completadosLeidos_ = estado.completados;
        bloquesHoy_ = temporizador_.bloquesDeHoy();
    }
    resumen_->setText(QStringLiteral("Bloques en esta sesión: %1 · Hoy: %2. El temporizador sigue aunque cambies de "
                                     "módulo.")
                          .arg(estado.completados)
                          .arg(bloquesHoy_));

    // Durations changed elsewhere replace what the fields show; the student's own typing is left alone.
    const ConfiguracionEstudio& configuracion = temporizador_.configuracion();
    if (!(configuracion == configuracionMostrada_)) {
        configuracionMostrada_ = configuracion;
        trabajo_->setValor(configuracion.trabajo);
        descanso_->setValor(configuracion.descanso);
        descansoLargo_->setValor(configuracion.descansoLargo);
        cadaCuantos_->setValor(configuracion.cadaCuantos);
    }
}

} // namespace vellisca
