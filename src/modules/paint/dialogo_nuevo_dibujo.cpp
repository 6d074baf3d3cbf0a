/*
 * Builds the new-drawing form: a name field, lists for sheet size, orientation and scale, a note
 * and two buttons. Each list keeps its value as item data, so the create handler reads
 * `currentData()` and not the visible label. "Crear y dibujar" reads all four values, closes the
 * dialog and then emits `creado` with them. "Cancelar" only closes.
 */
#include "modules/paint/dialogo_nuevo_dibujo.h"

#include "base/numeros.h"
#include "models/dibujo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellisca {

using namespace Qt::StringLiterals;

DialogoNuevoDibujo::DialogoNuevoDibujo(QWidget* ventana)
    : Dialogo(u"Nuevo dibujo arquitectónico"_s, ventana, 460)
{
    auto* formulario = new QFormLayout;
    nombre_ = new QLineEdit(u"Planta de distribución"_s);
    nombre_->setAccessibleName(u"Nombre"_s);
    formulario->addRow(u"Nombre"_s, nombre_);
    // Each sheet name is both the label and the data, so `formato` arrives as a plain string such
    // as "A3".
    hoja_ = new QComboBox;
    for (const QString& f : {u"A4"_s, u"A3"_s, u"A2"_s, u"A1"_s})
        hoja_->addItem(f, f);
    // Index 1 makes A3 the default sheet.
    hoja_->setCurrentIndex(1);
    hoja_->setAccessibleName(u"Hoja"_s);
    formulario->addRow(u"Hoja"_s, hoja_);
    orientacion_ = new QComboBox;
    orientacion_->addItem(u"Horizontal"_s, u"horizontal"_s);
    orientacion_->addItem(u"Vertical"_s, u"vertical"_s);
    orientacion_->setAccessibleName(u"Orientación"_s);
    formulario->addRow(u"Orientación"_s, orientacion_);
    escala_ = new QComboBox;
    // Only the scales from 1:25 to 1:500 in `escalasDibujo()` are offered. Each is labelled "1:"
    // plus the number with no decimals, and the double itself is stored as data, so 100 shows as
    // "1:100" and is read back as 100.0.
    for (const double n : escalasDibujo())
        if (n >= 25 && n <= 500)
            escala_->addItem(u"1:"_s + formatearNumero(n, 0), n);
    // Selects 1:100 when that scale is in the list. Otherwise `findData` gives -1 and no item is
    // selected.
    escala_->setCurrentIndex(escala_->findData(100.0));
    escala_->setAccessibleName(u"Escala"_s);
    formulario->addRow(u"Escala"_s, escala_);
    contenido()->addLayout(formulario);
    auto* nota = new QLabel(u"Se dibuja en metros reales; la hoja y la escala solo definen cómo se imprime. Puedes "
                            "cambiarlas después."_s);
    nota->setWordWrap(true);
    nota->setProperty("clase", "tenue");
    contenido()->addWidget(nota);
    auto* cancelar = new QPushButton(u"Cancelar"_s);
    crear_ = new QPushButton(u"Crear y dibujar"_s);
    crear_->setProperty("primario", true);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cancelar);
    botones->addWidget(crear_);
    contenido()->addLayout(botones);
    connect(cancelar, &QPushButton::clicked, this, &Dialogo::cerrar);
    // All four values are read before `cerrar()`, so `creado` carries what was chosen at the
    // moment of the press.
    connect(crear_, &QPushButton::clicked, this, [this] {
        const QString nombre = nombre_->text();
        const QString formato = hoja_->currentData().toString();
        const QString orientacion = orientacion_->currentData().toString();
        const double escala = escala_->currentData().toDouble();
        cerrar();
        emit creado(nombre, formato, orientacion, escala);
    });
}

} // namespace vellisca
