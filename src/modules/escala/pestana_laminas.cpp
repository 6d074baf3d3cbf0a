/*
 * Sheet-layout tab. From a sheet format, orientation, margins, an optional title strip and the
 * shared current scale, it shows the sheet and its usable area, and how much real ground that area
 * covers. When a drawing size is given, it also shows whether the drawing fits and its minimum
 * scale. A second card repeats the fit check for every format in both orientations. Every input
 * change, and the scale's `cambiada` signal, runs `calcular`, which shows or hides the strip-size
 * field and rebuilds both result cards from scratch. `margenes_` changes only through valid margin
 * values, and model errors appear as error notices.
 */
#include "modules/escala/pestana_laminas.h"

#include "base/error.h"
#include "base/numeros.h"
#include "modules/escala/modelo/escala_actual.h"
#include "modules/escala/piezas_escala.h"
#include "modules/escala/selector_escala.h"
#include "modules/escala/tabla_escala.h"
#include "modules/escala/vista_lamina.h"
#include "shell/aviso.h"
#include "shell/campo_numero.h"
#include "shell/campo_seleccion.h"
#include "shell/cuadro_formula.h"
#include "shell/tarjeta.h"
#include "shell/vaciar_disposicion.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vellisca {

using namespace Qt::StringLiterals;

namespace {

// Formats a width and height as "width × height" with the same number of decimals.
QString medidas(double ancho, double alto, int decimales)
{
    return formatearNumero(ancho, decimales) + u" × "_s + formatearNumero(alto, decimales);
}

// The `tipo` property carries the badge's style, such as ok or error, and the Maximum policy stops
// it growing past its text.
QLabel* insignia(const QString& texto, const QString& tipo)
{
    auto* etiqueta = new QLabel(texto);
    etiqueta->setProperty("clase", "insignia");
    etiqueta->setProperty("tipo", tipo);
    etiqueta->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return etiqueta;
}

// A badge keeps its own width inside a stretching table cell.
QWidget* celdaConInsignia(QLabel* etiqueta)
{
    auto* celda = new QWidget;
    auto* fila = new QHBoxLayout(celda);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(etiqueta);
    fila->addStretch(1);
    return celda;
}

} // namespace

// The result card itself is kept; only its content layout `resultado_` is refilled.
PestanaLaminas::PestanaLaminas(EscalaActual* escala, QWidget* padre) : QWidget(padre), escala_(escala)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(16);
    columna->addWidget(crearDatos());

    auto* resultado = new Tarjeta(u"Resultado"_s);
    resultado->setObjectName(u"resultado"_s);
    resultado_ = resultado->contenido();
    columna->addWidget(resultado);

    // Built without a title or icon; `mostrarTodosLosFormatos` sets the title on every refresh.
    todos_ = new Tarjeta(QString(), QString());
    todos_->setObjectName(u"todosLosFormatos"_s);
    columna->addWidget(todos_);
    columna->addStretch(1);

    // Connected after `crearDatos`, because `calcular` reads the fields created there.
    connect(escala_, &EscalaActual::cambiada, this, &PestanaLaminas::calcular);
    calcular();
}

QWidget* PestanaLaminas::crearDatos()
{
    auto* tarjeta = new Tarjeta(u"Lámina y dibujo"_s, u"layout-template"_s);
    QStringList formatos;
    for (const FormatoLamina& formato : sheetFormats())
        formatos << formato.clave;
    formato_ = new CampoSeleccion(u"A1"_s, formatos, u"Formato"_s);
    orientacion_ = new CampoSeleccion(
        u"horizontal"_s,
        std::vector<OpcionSeleccion>{{u"horizontal"_s, u"Horizontal"_s}, {u"vertical"_s, u"Vertical"_s}},
        u"Orientación"_s);
    posicionCajetin_ = new CampoSeleccion(u"ninguno"_s,
                                          std::vector<OpcionSeleccion>{{u"ninguno"_s, u"Sin cajetín"_s},
                                                                       {u"derecha"_s, u"A la derecha"_s},
                                                                       {u"abajo"_s, u"Abajo"_s}},
                                          u"Cajetín"_s);
    OpcionesCampoNumero opciones;
    opciones.minimo = 0;
    opciones.id = u"tamanoCajetin"_s;
    // Hidden at start because the strip starts as "ninguno"; `calcular` shows it for any other
    // position.
    tamanoCajetin_ = new CampoNumero(u"Tamaño (mm)"_s, 180.0, opciones);
    tamanoCajetin_->hide();

    auto* fila = new QHBoxLayout;
    fila->setSpacing(16);
    for (QWidget* campo : std::initializer_list<QWidget*>{formato_, orientacion_, posicionCajetin_, tamanoCajetin_})
        fila->addWidget(campo, 0, Qt::AlignTop);
    fila->addStretch(1);
    tarjeta->contenido()->addLayout(fila);

    struct Margen {
        const char* etiqueta;
        const char* id;
        double Margenes::*campo;
    };
    // Each entry pairs a label and an id with a pointer to the `Margenes` member it edits, so one
    // loop builds all four fields.
    const Margen margenes[] = {
        {"Margen sup.", "margenSuperior", &Margenes::superior},
        {"Margen inf.", "margenInferior", &Margenes::inferior},
        {"Margen izq.", "margenIzquierdo", &Margenes::izquierdo},
        {"Margen der.", "margenDerecho", &Margenes::derecho},
    };
    auto* filaMargenes = new QHBoxLayout;
    filaMargenes->setSpacing(16);
    for (const Margen& margen : margenes) {
        OpcionesCampoNumero opcionesMargen;
        opcionesMargen.minimo = 0;
        opcionesMargen.sufijo = u"mm"_s;
        opcionesMargen.id = QString::fromLatin1(margen.id);
        // Each field starts from the matching value already in `margenes_`.
        auto* campo = new CampoNumero(QString::fromUtf8(margen.etiqueta), margenes_.*margen.campo, opcionesMargen);
        // A field that is not a valid number leaves its margin as it was.
        connect(campo, &CampoNumero::valorCambiado, this, [this, miembro = margen.campo](std::optional<double> valor) {
            if (!valor)
                return;
            // Written through the member pointer, so each field updates only its own side.
            margenes_.*miembro = *valor;
            calcular();
        });
        filaMargenes->addWidget(campo, 1, Qt::AlignTop);
    }
    tarjeta->contenido()->addLayout(filaMargenes);
    tarjeta->contenido()->addWidget(
        parrafo(u"Los márgenes y el cajetín son valores editables; usa los que indique tu curso."_s, u"tenue"_s));
    tarjeta->contenido()->addWidget(new SelectorEscala(escala_));

    // Reuses the strip field's options, keeping the minimum of 0 and changing only the id.
    opciones.id = u"anchoDibujo"_s;
    ancho_ = new CampoNumero(u"Ancho real del dibujo (m)"_s, 30.0, opciones);
    opciones.id = u"altoDibujo"_s;
    alto_ = new CampoNumero(u"Alto real del dibujo (m)"_s, 18.0, opciones);
    auto* filaDibujo = new QHBoxLayout;
    filaDibujo->setSpacing(16);
    filaDibujo->addWidget(ancho_, 1, Qt::AlignTop);
    filaDibujo->addWidget(alto_, 1, Qt::AlignTop);
    filaDibujo->addStretch(2);
    tarjeta->contenido()->addLayout(filaDibujo);

    for (CampoSeleccion* campo : {formato_, orientacion_, posicionCajetin_})
        connect(campo, &CampoSeleccion::valorCambiado, this, &PestanaLaminas::calcular);
    for (CampoNumero* campo : {tamanoCajetin_, ancho_, alto_})
        connect(campo, &CampoNumero::valorCambiado, this, &PestanaLaminas::calcular);
    return tarjeta;
}

Orientacion PestanaLaminas::orientacion() const
{
    // Any value other than "vertical" counts as horizontal.
    return orientacion_->valor() == u"vertical"_s ? Orientacion::vertical : Orientacion::horizontal;
}

Cajetin PestanaLaminas::cajetin() const
{
    const QString posicion = posicionCajetin_->valor();
    if (posicion == u"ninguno"_s)
        return {};
    // An empty size counts as no strip at all.
    return {posicion == u"derecha"_s ? PosicionCajetin::derecha : PosicionCajetin::abajo,
            tamanoCajetin_->valor().value_or(0)};
}

void PestanaLaminas::calcular()
{
    // Runs on every change, so the size field appears as soon as a strip position is picked.
    tamanoCajetin_->setVisible(posicionCajetin_->valor() != u"ninguno"_s);
    mostrarResultado();
    mostrarTodosLosFormatos();
}

void PestanaLaminas::mostrarResultado()
{
    vaciarDisposicion(resultado_);
    const QString formato = formato_->valor();
    const Scale& escala = escala_->escala();
    try {
        EsquemaLamina esquema;
        // The usable area uses the same margins and strip stored in the scheme, so the preview and
        // the numbers agree.
        esquema.lamina = sheetSize(formato, orientacion());
        esquema.margenes = margenes_;
        esquema.cajetin = cajetin();
        esquema.util = usableArea(formato, orientacion(), margenes_, esquema.cajetin);
        const CoberturaReal cobertura = realCoverage(esquema.util, escala);
        const auto ancho = ancho_->valor();
        const auto alto = alto_->valor();
        // A drawing counts only when both sides are present and positive; otherwise `ajuste` and
        // `minima` stay empty and only the sheet data is shown.
        const bool hayDibujo = ancho && alto && *ancho > 0 && *alto > 0;
        std::optional<EscalaMinima> minima;
        if (hayDibujo) {
            esquema.ajuste = fitDrawing(*ancho, *alto, escala, esquema.util);
            minima = minimumScale(*ancho, *alto, esquema.util);
        }

        auto* tabla = new TablaEscala({QString(), QString()}, {1, 1});
        tabla->setObjectName(u"tablaLamina"_s);
        tabla->agregarTextos({u"Lámina "_s + formato, medidas(esquema.lamina.ancho, esquema.lamina.alto, 1) + u" mm"_s});
        tabla->agregarTextos({u"Zona útil"_s, medidas(esquema.util.ancho, esquema.util.alto, 1) + u" mm"_s});
        tabla->agregarTextos({u"Abarca a "_s + formatScale(escala),
                            medidas(cobertura.anchoM, cobertura.altoM, 2) + u" m reales"_s});
        if (esquema.ajuste) {
            tabla->agregarTextos({u"El dibujo ocupa"_s,
                                medidas(esquema.ajuste->anchoPapelMm, esquema.ajuste->altoPapelMm, 1) + u" mm"_s});
            // The occupancy row appears only when the drawing fits.
            if (esquema.ajuste->cabe)
                tabla->agregarTextos(
                    {u"Ocupación de la zona útil"_s, formatearNumero(esquema.ajuste->ocupacion, 0) + u" %"_s});
        }
        auto* fila = new QHBoxLayout;
        fila->setSpacing(20);
        fila->addWidget(new VistaLamina(esquema), 0, Qt::AlignTop);
        fila->addWidget(tabla, 1, Qt::AlignTop);
        resultado_->addLayout(fila);

        // Without a drawing, the preview and the table are all there is.
        if (!esquema.ajuste)
            return;
        const AjusteDibujo& ajuste = *esquema.ajuste;
        Aviso* aviso =
            ajuste.cabe
                ? new Aviso(TipoAviso::ok, u"El dibujo cabe. Sobran %1 mm de ancho y %2 mm de alto en la zona útil."_s.arg(
                                               formatearNumero(ajuste.holguraAnchoMm, 1),
                                               formatearNumero(ajuste.holguraAltoMm, 1)))
                : new Aviso(TipoAviso::error,
                            u"El dibujo no cabe a %1: faltan %2 mm de ancho y %3 mm de alto."_s.arg(
                                formatScale(escala), formatearNumero(std::max(0.0, -ajuste.holguraAnchoMm), 1),
                                formatearNumero(std::max(0.0, -ajuste.holguraAltoMm), 1)));
        aviso->setObjectName(u"avisoAjuste"_s);
        resultado_->addWidget(aviso);

        // `minima` was set together with `ajuste` inside the same drawing check, so it holds a
        // value here.
        QStringList lineas{u"Escala mínima exacta = máx(ancho real ÷ ancho útil, alto real ÷ alto útil) = 1:%1"_s.arg(
            formatearNumero(minima->denominadorMinimo, 1))};
        lineas << (minima->sugerida ? u"Escala normalizada más detallada que cabe: 1:%1"_s.arg(
                                          numeroComoTexto(*minima->sugerida))
                                    : u"Ninguna escala normalizada hasta 1:10000 permite que quepa."_s);
        QLabel* formula = new CuadroFormula(lineas);
        formula->setObjectName(u"formulaMinima"_s);
        resultado_->addWidget(formula);
        // The button appears only when a suggestion exists and differs from the current scale.
        if (minima->sugerida && escala != makeScale(*minima->sugerida)) {
            const double sugerida = *minima->sugerida;
            auto* usar = new QPushButton(u"Usar 1:%1"_s.arg(numeroComoTexto(sugerida)));
            usar->setObjectName(u"usarSugerida"_s);
            usar->setProperty("clase", "pequeno");
            // The button is rebuilt by the change it makes, so the change waits until its click is over.
            connect(usar, &QPushButton::clicked, this, [this, sugerida] {
                // The timer is tied to `escala_` and the lambda captures that pointer rather than
                // `this`; if `escala_` is destroyed first, the change is not run.
                QTimer::singleShot(0, escala_, [escala = escala_, sugerida] { escala->fijar(makeScale(sugerida)); });
            });
            resultado_->addWidget(usar, 0, Qt::AlignLeft);
        }
    } catch (const Error& error) {
        vaciarDisposicion(resultado_);
        resultado_->addWidget(new Aviso(TipoAviso::error, error.mensaje()));
    }
}

void PestanaLaminas::mostrarTodosLosFormatos()
{
    // The card stays; its title names the drawing and its table is built again.
    vaciarDisposicion(todos_->contenido());
    const auto ancho = ancho_->valor();
    const auto alto = alto_->valor();
    const Scale& escala = escala_->escala();
    // Empty sides show as 0 in the title, but in that case the card is hidden just below.
    todos_->setTitulo(u"Todos los formatos para un dibujo de %1 × %2 m"_s.arg(
        formatearNumero(ancho.value_or(0), 2), formatearNumero(alto.value_or(0), 2)));
    const bool hayDibujo = ancho && alto && *ancho > 0 && *alto > 0;
    todos_->setVisible(hayDibujo);
    if (!hayDibujo)
        return;

    auto* tabla = new TablaEscala({u"Formato"_s, u"Orientación"_s, u"¿Cabe a %1?"_s.arg(formatScale(escala)),
                                   u"Escala normalizada más detallada que cabe"_s},
                                  {1, 1, 1, 2});
    tabla->setObjectName(u"tablaFormatos"_s);
    // The strip is read once and applied to every row.
    const Cajetin bloque = cajetin();
    for (const FormatoLamina& formato : sheetFormats()) {
        // Two rows per format, horizontal first.
        for (const Orientacion orientacion : {Orientacion::horizontal, Orientacion::vertical}) {
            auto* clave = new QLabel(formato.clave);
            auto* posicion = new QLabel(claveOrientacion(orientacion));
            try {
                const TamanoMm util = usableArea(formato.clave, orientacion, margenes_, bloque);
                const AjusteDibujo ajuste = fitDrawing(*ancho, *alto, escala, util);
                const EscalaMinima minima = minimumScale(*ancho, *alto, util);
                QLabel* cabe = ajuste.cabe
                                   ? insignia(u"Sí (%1 %)"_s.arg(formatearNumero(ajuste.ocupacion, 0)), u"ok"_s)
                                   : insignia(u"No"_s, u"error"_s);
                const QString sugerida =
                    minima.sugerida ? u"1:"_s + numeroComoTexto(*minima.sugerida) : u"—"_s;
                tabla->agregarFila({clave, posicion, celdaConInsignia(cabe), new QLabel(sugerida)});
            } catch (const Error&) {
                // An `Error` for one format and orientation marks only that row and the loop
                // continues, so the rest of the table is still built.
                tabla->agregarFila({clave, posicion, celdaConInsignia(insignia(u"Márgenes no válidos"_s, u"error"_s)),
                                    new QLabel(u"—"_s)});
            }
        }
    }
    todos_->contenido()->addWidget(tabla);
}

} // namespace vellisca
