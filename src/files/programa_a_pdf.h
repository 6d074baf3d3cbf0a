#pragma once

#include <QByteArray>
#include <QColor>
#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace vellisca {

// The area table of a programme as it is printed: each row already worded, the programme itself stays in models/.
struct FilaCuadroAreas {
    enum class Tipo { cabecera, zona, ambiente, subtotal, espacio, neta, porcentaje, total };
    Tipo tipo = Tipo::ambiente;
    QString nombre;
    QString cantidad;
    QString areaUnitaria;
    QString subtotal;
    std::optional<QColor> fondo; // a zone row's colour
};

struct CuadroAreas {
    QString nombre;
    std::vector<FilaCuadroAreas> filas;
};

// An A4 portrait PDF in the standard Helvetica fonts: a band and the title, the table with page breaks and a footer
// on every page ("Vellisca Studio · {fecha} · Página {n}"). Text the fonts cannot show becomes "?" before it is
// measured, and a text too long for its column is cut with "…". Throws Error "No se pudo generar el PDF.".
QByteArray programaAPDF(const CuadroAreas& cuadro, const QDate& fecha = QDate::currentDate());

} // namespace vellisca
