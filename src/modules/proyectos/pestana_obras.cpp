/*
 * Lists, once at construction, the panels, structural schemes and drawings in the store whose
 * proyectoId matches the project. Above the list, two buttons start a new panel or scheme in their
 * own modules. The constructor reads the three collections and keeps the matching records. It
 * sorts them newest-updated first and lays each out as a clickable card in a two-column grid. Each
 * card shows a thumbnail or icon, the name and a detail line from detalleObra, and opens its
 * record through irA. Nothing rebuilds the list later.
 */
#include "modules/proyectos/pestana_obras.h"

#include "base/campos_json.h"
#include "base/enrutador.h"
#include "base/fechas.h"
#include "base/numeros.h"
#include "modules/proyectos/piezas_proyecto.h"
#include "store/almacen.h"
#include "store/almacen_actual.h"
#include "store/colecciones.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vellisca {

using Json = nlohmann::ordered_json;
using namespace piezasProyecto;

namespace {

// A stored record paired with the collection it came from; the collection picks the card's icon,
// its detail line and the route it opens.
struct Obra {
    QString coleccion;
    RegistroAlmacenado registro;
};

// A drawing's stored thumbnail (a data URL of a small PNG or JPEG), or nothing.
QImage miniaturaDe(const Json& datos)
{
    const QString url = textoCampo(datos, "miniatura");
    const qsizetype coma = url.indexOf(QLatin1Char(','));
    // An empty image is returned unless the text starts with "data:image/", has a comma, and is at
    // most 4 Mi characters long. For example, "data:image/png;base64,AAAA" passes, and only the
    // part after the comma is decoded.
    if (!url.startsWith(QLatin1String("data:image/")) || coma < 0 || url.size() > 4 * 1024 * 1024)
        return {};
    const auto bytes = QByteArray::fromBase64Encoding(url.mid(coma + 1).toLatin1());
    // The decode result is false for malformed base64. fromData gives a null image when the bytes
    // are not a readable image, so a bad thumbnail falls back to the icon.
    return bytes ? QImage::fromData(*bytes) : QImage();
}

} // namespace

// Panels show their format, except "personalizado", which gives just "Panel " (for example "A1"
// gives "Panel A1"). Schemes count their "niveles" array, which is 0 when it is missing or not an
// array: three levels give "Esquema estructural · 3 nivel(es)". Any other collection is treated as
// a drawing, and a missing or non-numeric "escala" counts as 100.
QString PestanaObras::detalleObra(const QString& coleccion, const Json& datos)
{
    if (coleccion == colecciones::paneles) {
        const QString formato = textoCampo(datos, "formato");
        return QStringLiteral("Panel ") + (formato == QLatin1String("personalizado") ? QString() : formato);
    }
    if (coleccion == colecciones::esquemas) {
        const auto niveles = datos.find("niveles");
        const int n = niveles != datos.end() && niveles->is_array() ? int(niveles->size()) : 0;
        return QStringLiteral("Esquema estructural · %1 nivel(es)").arg(n);
    }
    const auto escala = datos.find("escala");
    const double valor = escala != datos.end() && escala->is_number() ? escala->get<double>() : 100;
    return QStringLiteral("Dibujo arquitectónico · 1:") + formatearNumero(valor);
}

PestanaObras::PestanaObras(const QString& proyectoId, QWidget* padre) : QWidget(padre)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(12);
    auto* botones = new QHBoxLayout;
    auto* panel = new QPushButton(icono(QStringLiteral("layout-template"), Rol::texto), QStringLiteral("Nuevo panel"));
    connect(panel, &QPushButton::clicked, this, [] { irA(QStringLiteral("paneles"), QStringLiteral("nuevo")); });
    auto* esquema = new QPushButton(icono(QStringLiteral("building-complex"), Rol::texto), QStringLiteral("Esquema estructural"));
    connect(esquema, &QPushButton::clicked, this, [] { irA(QStringLiteral("estructuras"), QStringLiteral("nuevo")); });
    botones->addWidget(panel);
    botones->addWidget(esquema);
    botones->addStretch(1);
    columna->addLayout(botones);

    std::vector<Obra> obras;
    // A throw stops the reading at that point; records gathered before it stay in obras and are
    // shown.
    try {
        for (const QString& coleccion : {colecciones::paneles, colecciones::esquemas, colecciones::dibujos})
            for (RegistroAlmacenado& registro : almacen().listar(coleccion))
                if (textoCampo(registro.datos, "proyectoId") == proyectoId)
                    obras.push_back({coleccion, std::move(registro)});
    } catch (const std::exception&) {
        // What could be read is shown.
    }
    // A stable sort, newest update first, so records with equal timestamps keep the collection
    // order of panels, schemes, then drawings.
    std::stable_sort(obras.begin(), obras.end(),
                     [](const Obra& a, const Obra& b) { return a.registro.actualizado > b.registro.actualizado; });
    if (obras.empty()) {
        columna->addWidget(etiqueta(QStringLiteral("Aún no hay paneles ni esquemas estructurales vinculados. En cada uno, "
                                                   "elige este proyecto en «Proyecto».")));
        columna->addStretch(1);
        return;
    }
    auto* rejilla = new QGridLayout;
    rejilla->setSpacing(10);
    for (size_t i = 0; i < obras.size(); ++i) {
        const Obra& obra = obras[i];
        const bool esPanel = obra.coleccion == colecciones::paneles, esEsquema = obra.coleccion == colecciones::esquemas;
        QString nombre = textoCampo(obra.registro.datos, "nombre");
        // A record without "nombre" uses "titulo"; if both are empty the card has no title.
        if (nombre.isEmpty())
            nombre = textoCampo(obra.registro.datos, "titulo");
        auto* tarjeta = new QPushButton;
        tarjeta->setProperty("clase", "entrada-favorito");
        tarjeta->setAccessibleName(nombre);
        tarjeta->setCursor(Qt::PointingHandCursor);
        auto* fila = new QHBoxLayout(tarjeta);
        fila->setContentsMargins(10, 8, 10, 8);
        auto* imagen = new QLabel;
        imagen->setProperty("clase", "miniatura");
        imagen->setFixedSize(48, 48);
        imagen->setAlignment(Qt::AlignCenter);
        // Only drawings are asked for a stored thumbnail; panels, schemes and drawings without a
        // readable one get their collection's icon.
        const QImage miniatura = obra.coleccion == colecciones::dibujos ? miniaturaDe(obra.registro.datos) : QImage();
        if (!miniatura.isNull())
            imagen->setPixmap(QPixmap::fromImage(miniatura.scaled(46, 46, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        else
            imagen->setPixmap(pixmapIcono(esPanel ? QStringLiteral("layout-template")
                                                  : esEsquema ? QStringLiteral("building-complex") : QStringLiteral("pen-tool"),
                                          24, EstiloIcono{Rol::texto3}, imagen->devicePixelRatioF()));
        fila->addWidget(imagen);
        auto* textos = new QVBoxLayout;
        auto* titulo = new QLabel(nombre);
        titulo->setTextFormat(Qt::PlainText);
        titulo->setProperty("clase", "titulo-tarea");
        textos->addWidget(titulo);
        textos->addWidget(etiqueta(detalleObra(obra.coleccion, obra.registro.datos) + QStringLiteral(" · ") +
                                   formatearFecha(obra.registro.actualizado)));
        fila->addLayout(textos, 1);
        // A push button sizes itself from its own text and icon, not from the layout set inside
        // it, so the card takes its minimum height from the row's hint.
        tarjeta->setMinimumHeight(fila->sizeHint().height());
        const QString modulo = esPanel ? QStringLiteral("paneles") : esEsquema ? QStringLiteral("estructuras") : QStringLiteral("paint");
        const QString sub = esPanel ? QStringLiteral("p") : esEsquema ? QStringLiteral("e") : QStringLiteral("dibujo");
        // The route parts and the record id are captured by value, so the card keeps them after
        // obras is gone.
        connect(tarjeta, &QPushButton::clicked, this, [modulo, sub, id = obra.registro.id] { irA(modulo, sub, id); });
        // Card i goes to row i / 2 and column i % 2; for example, the sixth card (i = 5) lands in
        // row 2, column 1.
        rejilla->addWidget(tarjeta, int(i) / 2, int(i) % 2);
    }
    columna->addLayout(rejilla);
    columna->addStretch(1);
}

} // namespace vellisca
