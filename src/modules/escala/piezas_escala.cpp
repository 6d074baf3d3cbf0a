/*
 * Helpers that build the small labels, unit pickers and label-plus-field layouts the scale tabs
 * share; each returns a new object for the caller to place.
 */
#include "modules/escala/piezas_escala.h"

#include "shell/campo_numero.h"
#include "shell/campo_seleccion.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QWidget>

namespace vellisca {

QLabel* parrafo(const QString& texto, const QString& clase)
{
    auto* etiqueta = new QLabel(texto);
    // Plain text, so the given string is never read as markup; parrafoRico switches rich text back
    // on after this.
    etiqueta->setTextFormat(Qt::PlainText);
    etiqueta->setWordWrap(true);
    etiqueta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // An empty class sets no "clase" property at all.
    if (!clase.isEmpty())
        etiqueta->setProperty("clase", clase);
    return etiqueta;
}

QLabel* parrafoRico(const QString& html, const QString& clase)
{
    QLabel* etiqueta = parrafo(html, clase);
    etiqueta->setTextFormat(Qt::RichText);
    return etiqueta;
}

CampoSeleccion* selectorUnidad(const QStringList& claves, const QString& inicial, const QString& etiqueta)
{
    auto* campo = new CampoSeleccion(inicial, claves, etiqueta);
    // Without a visible label the combo still gets a spoken name.
    if (etiqueta.isEmpty())
        campo->combo()->setAccessibleName(QStringLiteral("Unidad"));
    return campo;
}

QVBoxLayout* campoConUnidad(QLabel* etiqueta, CampoNumero* campo, QWidget* unidad)
{
    auto* columna = new QVBoxLayout;
    columna->setSpacing(4);
    columna->addWidget(etiqueta);
    auto* fila = new QHBoxLayout;
    fila->setSpacing(8);
    fila->addWidget(campo, 1);
    fila->addWidget(unidad, 0, Qt::AlignTop);
    columna->addLayout(fila);
    // The buddy lets the label's mnemonic focus the editor. The accessible name copies the label
    // text as it is at this call, so later changes to the label are not followed.
    etiqueta->setBuddy(campo->editor());
    campo->editor()->setAccessibleName(etiqueta->text());
    return columna;
}

} // namespace vellisca
