#include "shell/panel_consejos.h"

#include "base/enrutador.h"
#include "shell/disposicion_flujo.h"
#include "shell/figura_mascota.h"
#include "shell/hoja_estilo.h"
#include "shell/iconos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellisca {

PanelConsejos::PanelConsejos(const QString& modulo, std::function<void()> alCerrar, bool compacto, QWidget* padre)
    : QFrame(padre), modulo_(modulo), alCerrar_(std::move(alCerrar))
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(12);

    // The chips wrap: six of them do not fit beside the reminders in a small window.
    auto* zonaTemas = new QWidget(this);
    auto* temas = new DisposicionFlujo(zonaTemas, 6, 6);
    temas->setContentsMargins(0, 0, 0, 0);
    const auto chip = [&](const QString& texto, const QString& tema) {
        auto* boton = new QPushButton(texto, zonaTemas);
        boton->setProperty("clase", "chip");
        boton->setProperty("tema", tema);
        connect(boton, &QPushButton::clicked, this, [this, tema] { elegirTema(tema); });
        chips_.append(boton);
        temas->addWidget(boton);
    };
    chip(QStringLiteral("Todos"), {});
    for (const TemaConsejo& tema : temasConsejos())
        chip(tema.etiqueta, tema.id);
    columna->addWidget(zonaTemas);

    auto* cuerpo = new QHBoxLayout;
    cuerpo->setSpacing(14);
    // The compact panel draws a 120-pixel mascot instead of a 150-pixel one.
    figura_ = new FiguraMascota(QStringLiteral("frontal"), compacto ? 120 : 150, this);
    cuerpo->addWidget(figura_, 0, Qt::AlignBottom);
    auto* burbuja = new QFrame(this);
    burbuja->setProperty("clase", "burbuja-mascota");
    burbuja->setAccessibleDescription(QStringLiteral("Consejo de la mascota"));
    auto* columnaBurbuja = new QVBoxLayout(burbuja);
    columnaBurbuja->setContentsMargins(16, 14, 16, 14);
    insignia_ = new QLabel(burbuja);
    insignia_->setProperty("clase", "insignia");
    insignia_->setProperty("tono", "marca");
    columnaBurbuja->addWidget(insignia_, 0, Qt::AlignLeft);
    titulo_ = new QLabel(burbuja);
    titulo_->setProperty("clase", "titulo-tarjeta");
    titulo_->setWordWrap(true);
    columnaBurbuja->addWidget(titulo_);
    texto_ = new QLabel(burbuja);
    texto_->setWordWrap(true);
    columnaBurbuja->addWidget(texto_);
    accion_ = new QPushButton(burbuja);
    accion_->setProperty("primario", true);
    accion_->setProperty("clase", "pequeno");
    connect(accion_, &QPushButton::clicked, this, [this] {
        if (!actual().accion)
            return;
        // The route is copied out of the current tip before navigating, so the values handed to
        // irA do not point into lista_.
        const Ruta ruta = actual().accion->ruta;
        Enrutador::instancia().irA(ruta.modulo, ruta.sub, ruta.id);
        // alCerrar_ runs only after the navigation, and only when the caller supplied one. The
        // default is an empty function.
        if (alCerrar_)
            alCerrar_();
    });
    columnaBurbuja->addWidget(accion_, 0, Qt::AlignLeft);
    columnaBurbuja->addStretch();
    cuerpo->addWidget(burbuja, 1);
    columna->addLayout(cuerpo);

    auto* pie = new QHBoxLayout;
    auto* previo = new QPushButton(burbuja);
    previo->setIcon(icono(QStringLiteral("chevron-left")));
    previo->setAccessibleName(QStringLiteral("Consejo anterior"));
    previo->setToolTip(QStringLiteral("Consejo anterior"));
    connect(previo, &QPushButton::clicked, this, &PanelConsejos::anterior);
    posicionVista_ = new QLabel(this);
    posicionVista_->setProperty("clase", "tenue");
    auto* proximo = new QPushButton(this);
    proximo->setIcon(icono(QStringLiteral("chevron-right")));
    proximo->setAccessibleName(QStringLiteral("Consejo siguiente"));
    proximo->setToolTip(QStringLiteral("Consejo siguiente"));
    connect(proximo, &QPushButton::clicked, this, &PanelConsejos::siguiente);
    pie->addStretch();
    pie->addWidget(previo);
    pie->addWidget(posicionVista_);
    pie->addWidget(proximo);
    pie->addStretch();
    columna->addLayout(pie);

    // Starts on all themes, which also fills every label for the first time.
    elegirTema({});
}

void PanelConsejos::elegirTema(const QString& tema)
{
    tema_ = tema;
    lista_ = ordenarConsejos(modulo_, tema_);
    posicion_ = 0;
    for (QPushButton* chip : chips_)
        chip->setProperty("activa", chip->property("tema").toString() == tema_);
    mostrar();
}

void PanelConsejos::siguiente()
{
    // Wraps forward: with 5 tips, position 4 goes to 0.
    posicion_ = (posicion_ + 1) % int(lista_.size());
    mostrar();
}

void PanelConsejos::anterior()
{
    // Adding the size first keeps the left operand non-negative. With 5 tips, position 0 gives
    // (0+5-1)%5 = 4, whereas (0-1)%5 would be -1 in C++.
    posicion_ = (posicion_ + int(lista_.size()) - 1) % int(lista_.size());
    mostrar();
}

QString PanelConsejos::posicionTexto() const
{
    // Shown from 1: position 0 of 5 tips reads "1 de 5".
    return QStringLiteral("%1 de %2").arg(posicion_ + 1).arg(lista_.size());
}

void PanelConsejos::mostrar()
{
    // Every chip is passed to repulir on each refresh, after elegirTema may have changed its
    // "activa" property.
    for (QPushButton* chip : chips_)
        repulir(chip);
    // Keeps the position inside the current list before actual() indexes it.
    posicion_ = std::clamp(posicion_, 0, int(lista_.size()) - 1);
    const Consejo& c = actual();
    figura_->setPose(c.pose);
    // The pose is set before entrar, so the entry plays in the new tip's pose.
    figura_->entrar();
    insignia_->setText(etiquetaTema(c.tema));
    titulo_->setText(c.titulo);
    texto_->setText(c.texto);
    // The action button shows only for tips that have an action, with an arrow appended to its
    // text.
    accion_->setVisible(c.accion.has_value());
    if (c.accion)
        accion_->setText(c.accion->texto + QStringLiteral(" →"));
    posicionVista_->setText(posicionTexto());
}

} // namespace vellisca
