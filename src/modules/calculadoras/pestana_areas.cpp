/*
 * Builds the area calculator tab: a left card with figure and unit selectors, the measure fields
 * for the chosen figure and, for the polygon, an editable vertex table; a right card showing
 * either an error notice or the results. medidas_ holds every figure's measures under
 * "figura.clave" keys, seeded with defaults, so switching figures keeps each one's typed values;
 * vertices_ holds the polygon. Every edit first updates this state and then calls calcular, which
 * builds the Figura variant, runs figureMeasures and shows either the message or the area,
 * perimeter and formulas.
 */
#include "modules/calculadoras/pestana_areas.h"

#include "base/error.h"
#include "base/numeros.h"
#include "modules/calculadoras/dato_resultado.h"
#include "modules/calculadoras/modelo/figuras.h"
#include "shell/apariencia.h"
#include "shell/aviso.h"
#include "shell/campo_numero.h"
#include "shell/campo_seleccion.h"
#include "shell/cuadro_formula.h"
#include "shell/etiqueta_campo.h"
#include "shell/iconos.h"
#include "shell/tarjeta.h"
#include "shell/vaciar_disposicion.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace vellisca {

namespace {

// One measure field of a figure: the key half, the visible label and its starting value.
struct MedidaFigura {
    const char* clave;
    const char* nombre;
    double inicial;
};

struct TipoFigura {
    const char* id;
    const char* titulo;
    std::vector<MedidaFigura> medidas;
};

// Built once; the first entry, the rectangle, is the fallback for unknown ids. The polygon has no
// measures, since its input is the vertex table.
const std::vector<TipoFigura>& tiposFigura()
{
    static const std::vector<TipoFigura> tipos = {
        {"rectangulo", "Rectángulo", {{"base", "Base", 8}, {"altura", "Altura", 5}}},
        {"triangulo", "Triángulo (3 lados)", {{"a", "Lado a", 3}, {"b", "Lado b", 4}, {"c", "Lado c", 5}}},
        {"circulo", "Círculo", {{"radio", "Radio", 2}}},
        {"trapecio",
         "Trapecio",
         {{"baseMayor", "Base mayor", 10},
          {"baseMenor", "Base menor", 6},
          {"altura", "Altura", 4},
          {"ladoA", "Lado oblicuo 1", 4.47},
          {"ladoB", "Lado oblicuo 2", 4.47}}},
        {"poligono", "Polígono por coordenadas", {}},
    };
    return tipos;
}

const TipoFigura& tipoFigura(const QString& id)
{
    for (const TipoFigura& tipo : tiposFigura())
        if (id == QLatin1String(tipo.id))
            return tipo;
    // An unknown id gets the rectangle, the same figure calcular falls back to.
    return tiposFigura().front();
}

// Only the name and suffix of a unit; values are never converted between them.
const std::vector<OpcionSeleccion> unidades = {
    {QStringLiteral("m"), QStringLiteral("metros")},
    {QStringLiteral("cm"), QStringLiteral("centímetros")},
    {QStringLiteral("mm"), QStringLiteral("milímetros")},
};

// Example: clave("trapecio", "altura") gives "trapecio.altura", which keeps the trapezoid's height
// apart from the rectangle's.
QString clave(const QString& figura, const char* medida)
{
    return figura + QLatin1Char('.') + QLatin1String(medida);
}

} // namespace

PestanaAreas::PestanaAreas(QWidget* padre) : QWidget(padre)
{
    // Seeds each figure's defaults, so the first result on screen is a real figure and not an
    // error.
    for (const TipoFigura& tipo : tiposFigura())
        for (const MedidaFigura& medida : tipo.medidas)
            medidas_[clave(QLatin1String(tipo.id), medida.clave)] = medida.inicial;
    // The default pentagon has area 75 by the shoelace sum and perimeter 10 + 6 + √45 + 5 + 6 ≈
    // 33.71.
    vertices_ = {{0, 0}, {10, 0}, {10, 6}, {4, 9}, {0, 6}};

    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(Apariencia::instancia().rem(1));

    auto* tarjetaFigura = new Tarjeta(QStringLiteral("Figura"));
    std::vector<OpcionSeleccion> figuras;
    for (const TipoFigura& tipo : tiposFigura())
        figuras.push_back({QLatin1String(tipo.id), QString::fromUtf8(tipo.titulo)});
    auto* selectorFigura = new CampoSeleccion(figura_, figuras, QStringLiteral("Figura"));
    selectorFigura->setObjectName(QStringLiteral("figura"));
    auto* selectorUnidad = new CampoSeleccion(unidad_, unidades, QStringLiteral("Unidad"));
    selectorUnidad->setObjectName(QStringLiteral("unidad"));
    auto* selectores = new QHBoxLayout;
    selectores->setSpacing(Apariencia::instancia().rem(0.8));
    selectores->addWidget(selectorFigura, 3);
    selectores->addWidget(selectorUnidad, 2);
    tarjetaFigura->contenido()->addLayout(selectores);
    // A new figure needs new fields before its result can be computed.
    connect(selectorFigura, &CampoSeleccion::valorCambiado, this, [this](const QString& valor) {
        figura_ = valor;
        crearCampos();
        calcular();
    });
    // The unit only names fields and results: nothing is converted.
    connect(selectorUnidad, &CampoSeleccion::valorCambiado, this, [this](const QString& valor) {
        // The fields are rebuilt only so their labels show the new unit; the stored values stay as
        // typed.
        unidad_ = valor;
        crearCampos();
        calcular();
    });

    // The measure fields live in this layout, which crearCampos empties and refills.
    campos_ = new QVBoxLayout;
    campos_->setSpacing(Apariencia::instancia().rem(0.7));
    tarjetaFigura->contenido()->addLayout(campos_);

    // The vertex editor is a separate widget so crearCampos can show it for the polygon only.
    poligono_ = new QWidget;
    auto* columnaPoligono = new QVBoxLayout(poligono_);
    columnaPoligono->setContentsMargins(0, 0, 0, 0);
    columnaPoligono->setSpacing(Apariencia::instancia().rem(0.6));
    tabla_ = new QGridLayout;
    tabla_->setHorizontalSpacing(8);
    tabla_->setVerticalSpacing(6);
    columnaPoligono->addLayout(tabla_);
    auto* agregar = new QPushButton(icono(QStringLiteral("plus"), Rol::texto), QStringLiteral("Vértice"));
    agregar->setCursor(Qt::PointingHandCursor);
    connect(agregar, &QPushButton::clicked, this, [this] {
        // A new vertex starts at the origin; the table is rebuilt to add its row and the area
        // recomputed.
        vertices_.push_back({0, 0});
        crearTablaVertices();
        calcular();
    });
    columnaPoligono->addWidget(agregar, 0, Qt::AlignLeft);
    auto* nota = new QLabel(QStringLiteral(
        "Escribe los vértices en orden (horario o antihorario), por ejemplo tomados de las cotas de un terreno."));
    nota->setProperty("clase", "tenue");
    nota->setWordWrap(true);
    columnaPoligono->addWidget(nota);
    tarjetaFigura->contenido()->addWidget(poligono_);
    tarjetaFigura->contenido()->addStretch(1);

    auto* tarjetaResultado = new Tarjeta(QStringLiteral("Resultado"));
    // calcular shows this notice or resultado_, never both.
    error_ = new Aviso(TipoAviso::error, {});
    tarjetaResultado->contenido()->addWidget(error_);
    resultado_ = new QWidget;
    auto* columnaResultado = new QVBoxLayout(resultado_);
    columnaResultado->setContentsMargins(0, 0, 0, 0);
    columnaResultado->setSpacing(Apariencia::instancia().rem(0.9));
    auto* datos = new QHBoxLayout;
    datos->setSpacing(Apariencia::instancia().rem(1.2));
    area_ = new DatoResultado(QStringLiteral("Área"));
    perimetro_ = new DatoResultado(QStringLiteral("Perímetro"));
    datos->addWidget(area_, 1);
    datos->addWidget(perimetro_, 1);
    columnaResultado->addLayout(datos);
    formula_ = new CuadroFormula;
    columnaResultado->addWidget(formula_);
    tarjetaResultado->contenido()->addWidget(resultado_);
    tarjetaResultado->contenido()->addStretch(1);

    fila->addWidget(tarjetaFigura, 1);
    fila->addWidget(tarjetaResultado, 1);

    // Runs after every widget exists, since crearCampos uses campos_ and poligono_ and calcular
    // uses the result widgets.
    crearCampos();
    calcular();
}

void PestanaAreas::crearCampos()
{
    // The previous figure's fields are cleared before the current figure's are added.
    vaciarDisposicion(campos_);
    const TipoFigura& tipo = tipoFigura(figura_);
    for (const MedidaFigura& medida : tipo.medidas) {
        const QString llave = clave(figura_, medida.clave);
        OpcionesCampoNumero opciones;
        // A minimum of zero on the field; calcular still rejects a zero through figureMeasures.
        opciones.minimo = 0;
        opciones.id = llave;
        // The label carries the unit, e.g. "Base (cm)", and the field starts from the stored
        // value.
        auto* campo = new CampoNumero(QStringLiteral("%1 (%2)").arg(QString::fromUtf8(medida.nombre), unidad_),
                                      medidas_[llave], opciones);
        // llave is captured by value; an emptied field stores no value, which calcular reads as
        // NaN.
        connect(campo, &CampoNumero::valorCambiado, this, [this, llave](std::optional<double> valor) {
            medidas_[llave] = valor;
            calcular();
        });
        campos_->addWidget(campo);
    }
    // The vertex table is rebuilt only when it is shown, so its headings also pick up the current
    // unit.
    const bool esPoligono = figura_ == QLatin1String("poligono");
    poligono_->setVisible(esPoligono);
    if (esPoligono)
        crearTablaVertices();
}

void PestanaAreas::crearTablaVertices()
{
    vaciarDisposicion(tabla_);
    const QStringList titulos = {QStringLiteral("Vértice"), QStringLiteral("X (%1)").arg(unidad_),
                                 QStringLiteral("Y (%1)").arg(unidad_)};
    for (int columna = 0; columna < titulos.size(); ++columna) {
        tabla_->addWidget(etiquetaCampo(titulos[columna]), 0, columna);
    }
    // Three vertices is the least a polygon needs, so every remove button is disabled at that
    // size.
    const bool puedeQuitar = vertices_.size() > 3;
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        // Row 0 holds the headings, so vertex i sits in row i + 1 and is shown to the user
        // numbered from 1.
        const int numero = static_cast<int>(i) + 1;
        auto* indice = new QLabel(QString::number(numero));
        indice->setProperty("clase", "tenue");
        tabla_->addWidget(indice, numero, 0);
        for (int eje = 0; eje < 2; ++eje) {
            const double valor = eje == 0 ? vertices_[i].x() : vertices_[i].y();
            auto* entrada = new QLineEdit(numeroComoTexto(valor));
            entrada->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
            entrada->setAccessibleName(
                QStringLiteral("%1 del vértice %2").arg(eje == 0 ? QLatin1Char('X') : QLatin1Char('Y')).arg(numero));
            entrada->setObjectName(entrada->accessibleName());
            // Half-typed text such as "-" keeps the last number; an emptied input is a zero.
            connect(entrada, &QLineEdit::textEdited, this, [this, i, eje](const QString& texto) {
                // Each lambda keeps the row index it was built with; any removal rebuilds the
                // table, so the indices stay current.
                double nuevo = 0;
                if (!texto.trimmed().isEmpty()) {
                    const auto leido = leerNumero(texto);
                    // Text that does not read as a number leaves the vertex and the result
                    // unchanged.
                    if (!leido)
                        return;
                    nuevo = *leido;
                }
                if (eje == 0)
                    vertices_[i].setX(nuevo);
                else
                    vertices_[i].setY(nuevo);
                calcular();
            });
            tabla_->addWidget(entrada, numero, eje + 1);
        }
        auto* quitar = new QToolButton;
        quitar->setIcon(icono(QStringLiteral("trash-2"), Rol::texto2));
        quitar->setAccessibleName(QStringLiteral("Quitar vértice %1").arg(numero));
        quitar->setToolTip(quitar->accessibleName());
        quitar->setObjectName(quitar->accessibleName());
        quitar->setEnabled(puedeQuitar);
        quitar->setCursor(Qt::PointingHandCursor);
        connect(quitar, &QToolButton::clicked, this, [this, i] {
            // A click from a row that has not been rebuilt yet can carry a stale index or arrive
            // at the minimum, so it is ignored.
            if (vertices_.size() <= 3 || i >= vertices_.size())
                return;
            // Erasing shifts later vertices down one place, which is why the rows and their
            // captured indices must be rebuilt.
            vertices_.erase(vertices_.begin() + static_cast<std::ptrdiff_t>(i));
            // Rebuilt after this click has been handled: the button is one of the rows.
            QMetaObject::invokeMethod(this, [this] { crearTablaVertices(); }, Qt::QueuedConnection);
            // The result is updated at once with the remaining vertices, before the queued rebuild
            // runs.
            calcular();
        });
        tabla_->addWidget(quitar, numero, 3);
    }
    // The X and Y columns share the spare width; the number and button columns stay narrow.
    tabla_->setColumnStretch(1, 1);
    tabla_->setColumnStretch(2, 1);
}

void PestanaAreas::calcular()
{
    // An empty field is no measure at all, so the figure's own message explains it.
    static constexpr double nada = std::numeric_limits<double>::quiet_NaN();
    // operator[] creates a missing key as empty, and value_or turns an empty measure into NaN.
    auto medida = [this](const char* nombre) { return medidas_[clave(figura_, nombre)].value_or(nada); };
    Figura figura;
    // Any id not matched here is treated as the rectangle.
    if (figura_ == QLatin1String("triangulo"))
        figura = Triangulo{medida("a"), medida("b"), medida("c")};
    else if (figura_ == QLatin1String("circulo"))
        figura = Circulo{medida("radio")};
    else if (figura_ == QLatin1String("trapecio"))
        figura = Trapecio{medida("baseMayor"), medida("baseMenor"), medida("altura"), medida("ladoA"), medida("ladoB")};
    else if (figura_ == QLatin1String("poligono"))
        figura = Poligono{vertices_};
    else
        figura = Rectangulo{medida("base"), medida("altura")};

    MedidasFigura medidas;
    // Only Error is caught; it carries the message shown in place of the result.
    try {
        medidas = figureMeasures(figura);
    } catch (const Error& error) {
        error_->setTexto(error.mensaje());
        error_->show();
        resultado_->hide();
        return;
    }
    error_->hide();
    // Areas get the unit squared and perimeters the plain unit, both formatted by formatearNumero
    // with 4 as its second argument.
    area_->setValor(QStringLiteral("%1 %2²").arg(formatearNumero(medidas.area, 4), unidad_));
    perimetro_->setValor(QStringLiteral("%1 %2").arg(formatearNumero(medidas.perimetro, 4), unidad_));
    // The area and perimeter formulas go on separate lines of one box.
    formula_->setText(medidas.formulaArea + QLatin1Char('\n') + medidas.formulaPerimetro);
    resultado_->show();
}

} // namespace vellisca
