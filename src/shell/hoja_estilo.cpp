/*
 * Builds Qt style sheets from raw-string templates written in design terms. Templates name colours
 * as {role} and sizes as {N.Nrem}. expandir swaps each role for the theme's colour, then rewrites
 * each rem size as whole pixels of the root font size. hojaDeEstilo adds a step on each side of
 * that: {ok-sobre-suave} is resolved to another placeholder before expansion, and {flecha} becomes
 * the path of an arrow file that archivoFlecha writes once per theme into a temporary folder.
 * repulir serves widgets whose state properties change after the sheet was applied.
 */
#include "shell/hoja_estilo.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QStyle>
#include <QWidget>

#include <cmath>

namespace vellisca {

namespace {

// Replaces {rol} with the role's colour and {N.Nrem} with pixels, so the sheet reads like the design it follows.
QString expandir(QString plantilla, NombreTema tema, double raiz)
{
    // Every role from 0 to cantidadRoles - 1 is tried in turn. A role absent from the template
    // costs only a search that finds nothing, and a braced name that is no role is left as it
    // stands.
    for (int i = 0; i < cantidadRoles; ++i) {
        const Rol rol = static_cast<Rol>(i);
        // The placeholder is the role's name in braces, and every occurrence of it is replaced by
        // the colour's name in one call.
        plantilla.replace(QLatin1Char('{') + nombreRol(rol) + QLatin1Char('}'), colorRol(tema, rol).name());
    }
    // Matches only unsigned decimals followed by rem inside braces, such as {0.42rem} or {2rem};
    // other braced text is left for later passes. It is static, so the pattern is compiled once
    // and shared by all calls.
    static const QRegularExpression medida(QStringLiteral(R"(\{(\d+(?:\.\d+)?)rem\})"));
    QString resultado;
    // Reserves room for about the template's length, since each size placeholder is replaced by a
    // short pixel figure.
    resultado.reserve(plantilla.size());
    // desde marks where the last match ended, so the text between matches is carried over
    // unchanged.
    qsizetype desde = 0;
    for (auto it = medida.globalMatch(plantilla); it.hasNext();) {
        const auto coincidencia = it.next();
        // Copies the plain text between the previous match and this one.
        resultado += plantilla.mid(desde, coincidencia.capturedStart() - desde);
        // Rounds half up to whole pixels. With raiz 16, {1.65rem} gives 26.4, and floor(26.9) =
        // 26; {0.42rem} gives 6.72, and floor(7.22) = 7.
        const double pixeles = std::floor(coincidencia.captured(1).toDouble() * raiz + 0.5);
        // Writes the integer with a px suffix, so {0.95rem} at raiz 16 becomes 15px (15.2
        // rounded).
        resultado += QString::number(static_cast<int>(pixeles)) + QLatin1String("px");
        desde = coincidencia.capturedEnd();
    }
    // Appends whatever follows the last match, or the whole template when nothing matched.
    resultado += plantilla.mid(desde);
    return resultado;
}

// Widgets pick rules through the clase property and state properties such as tipo, tono or
// seleccionada. When two rules clash, the more specific selector wins, and between equals the
// later one. Inside a card, the combined insignia rule near the end outranks the plain [tono]
// rules, so the tone colours are repeated after it with the card prefix. Likewise, the formula
// rule repeats itself under the card prefix so the card's own QLabel rule doesn't clear its
// background and border.
const char* const plantillaHoja = R"(
QToolTip { background: {oscuro}; color: {oscuro-texto}; border: none; padding: 4px 8px; border-radius: 6px; }

QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }
QScrollBar::handle:vertical { background: {borde-fuerte}; border-radius: 5px; min-height: 28px; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 0; }
QScrollBar::handle:horizontal { background: {borde-fuerte}; border-radius: 5px; min-width: 28px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }

QLabel[clase="titulo-pantalla"] { font-family: "Montserrat"; font-weight: 800; font-size: {1.65rem}; color: {texto}; }
QLabel[clase="descripcion"] { color: {texto-2}; }
QLabel[clase="tenue"] { color: {texto-3}; }
QLabel[clase="titulo-tarjeta"] { font-family: "Montserrat"; font-weight: 700; font-size: {1.05rem}; color: {texto}; }
QLabel[clase="titulo-dialogo"] { font-family: "Montserrat"; font-weight: 700; font-size: {1.2rem}; color: {texto}; }
QLabel[clase="etiqueta-campo"] { color: {texto-2}; font-weight: 600; font-size: {0.86rem}; }
QLabel[clase="mensaje-campo"] { color: {texto-3}; font-size: {0.8rem}; }
QLabel[clase="mensaje-campo"][invalido="true"] { color: {error}; }
QLabel[clase="sufijo"] { color: {texto-3}; background: transparent; }

QFrame[clase="tarjeta"] { background: {tarjeta}; border: 1px solid {borde}; border-radius: 14px; }
QFrame[clase="tarjeta"] QLabel { background: transparent; border: none; }

QFrame[clase="aviso"] { border-radius: 9px; border: 1px solid transparent; }
QFrame[clase="aviso"] QLabel { background: transparent; border: none; color: {texto}; }
QFrame[clase="aviso"][tipo="info"] { background: {info-suave}; border-color: {borde}; }
QFrame[clase="aviso"][tipo="ok"] { background: {ok-suave}; border-color: {ok}; }
QFrame[clase="aviso"][tipo="advertencia"] { background: {aviso-suave}; border-color: {aviso}; }
QFrame[clase="aviso"][tipo="error"] { background: {error-suave}; border-color: {error}; }

QWidget[clase="vacio"] QLabel { color: {texto-3}; }

QFrame[clase="toast"] { background: {oscuro}; border-radius: 9px; border-left: 5px solid {amarillo}; }
QFrame[clase="toast"][tipo="error"] { border-left-color: {error}; }
QFrame[clase="toast"] QLabel { color: {oscuro-texto}; background: transparent; font-weight: 600; }

QFrame[clase="caja-dialogo"] { background: {tarjeta}; border: 1px solid {borde}; border-radius: 14px; }
QFrame[clase="caja-dialogo"] QLabel { background: transparent; }
QFrame[clase="calendario-emergente"] { background: {tarjeta}; border: 1px solid {borde-fuerte}; }

QPushButton {
    background: {tarjeta}; color: {texto}; border: 1px solid {borde-fuerte}; border-radius: 9px;
    padding: {0.42rem} {0.95rem}; font-weight: 600;
}
QPushButton:hover { background: {fondo}; border-color: {texto-3}; }
QPushButton:focus { border-color: {amarillo-oscuro}; }
QPushButton:disabled { color: {texto-3}; border-color: {borde}; }
QPushButton[primario="true"] { background: {amarillo}; color: #111111; border-color: {amarillo-oscuro}; }
QPushButton[primario="true"]:hover { background: {amarillo-oscuro}; }
QPushButton[peligro="true"] { background: {error}; color: #ffffff; border-color: {error}; }
QPushButton[clase="pestana"] {
    background: transparent; border: none; border-bottom: 3px solid transparent; border-radius: 0;
    color: {texto-2}; padding: {0.55rem} {0.9rem};
}
QPushButton[clase="pestana"]:hover { color: {texto}; background: transparent; }
QPushButton[clase="pestana"][seleccionada="true"] { color: {texto}; border-bottom-color: {amarillo}; font-weight: 700; }
QWidget[clase="pestanas"] { border-bottom: 1px solid {borde}; }
QToolButton { background: transparent; border: 1px solid transparent; border-radius: 9px; color: {texto}; padding: 4px; }
QToolButton:hover { background: {lateral-hover}; }
QToolButton:checked { background: {amarillo-suave}; border-color: {amarillo-oscuro}; }

QLineEdit, QComboBox, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox, QDateEdit, QTimeEdit {
    background: {tarjeta}; color: {texto}; border: 1px solid {borde-fuerte}; border-radius: 9px;
    padding: {0.38rem} {0.6rem}; selection-background-color: {amarillo}; selection-color: #111111;
}
QLineEdit, QComboBox { min-height: {1.45rem}; }
QLineEdit:focus, QComboBox:focus, QPlainTextEdit:focus, QTextEdit:focus { border-color: {amarillo-oscuro}; }
QLineEdit[invalido="true"] { border-color: {error}; }
QLineEdit:disabled, QComboBox:disabled, QPlainTextEdit:disabled, QTextEdit:disabled, QSpinBox:disabled,
QDoubleSpinBox:disabled, QDateEdit:disabled, QTimeEdit:disabled {
    background: {fondo}; color: {texto-3}; border-color: {borde};
}
QComboBox::drop-down { border: none; width: {1.6rem}; }
QComboBox::down-arrow { image: url({flecha}); width: 14px; height: 14px; }
QComboBox QAbstractItemView {
    background: {tarjeta}; color: {texto}; border: 1px solid {borde-fuerte};
    selection-background-color: {amarillo-suave}; selection-color: {texto};
}
QCheckBox { color: {texto}; spacing: 8px; }
QTableView, QTableWidget, QListView, QTreeView {
    background: {tarjeta}; color: {texto}; border: 1px solid {borde}; border-radius: 9px; gridline-color: {borde};
    selection-background-color: {amarillo-suave}; selection-color: {texto};
}
QPushButton[clase="boton-web"] { text-align: left; padding: 0; background: {tarjeta}; border: 1px solid {borde}; border-radius: 9px; }
QPushButton[clase="boton-web"]:hover { border-color: {amarillo-oscuro}; background: {tarjeta}; }
QLabel[clase="titulo-boton-web"] { color: {texto}; font-weight: 700; background: transparent; }
QLabel[clase="detalle-boton-web"] { color: {texto-3}; font-size: {0.8rem}; background: transparent; }
QFrame[clase="tarjeta-guia"] { background: {tarjeta}; border: 1px solid {borde}; border-radius: 9px; }
QFrame[clase="tarjeta-guia"]:hover, QFrame[clase="tarjeta-guia"]:focus { border-color: {amarillo-oscuro}; }
QLabel[clase="tecla"] {
    background: {fondo}; color: {texto}; border: 1px solid {borde-fuerte}; border-bottom-width: 2px; border-radius: 6px;
    padding: 2px 8px; font-family: "Liberation Mono", monospace; font-size: {0.86rem};
}
QFrame[clase="burbuja-mascota"] { background: {tarjeta}; border: 1px solid {borde}; border-radius: 14px; }
QFrame[clase="burbuja-mascota"] QLabel { background: transparent; }
QListView[clase="rejilla-tarjetas"] { background: transparent; border: none; }
QListWidget[clase="lista-lateral"] { background: transparent; border: none; padding: 0; outline: none; }
QListWidget[clase="lista-lateral"]::item { padding: {0.32rem} {0.6rem}; border-radius: 7px; color: {texto-2}; }
QListWidget[clase="lista-lateral"]::item:hover { background: {borde}; color: {texto}; }
QListWidget[clase="lista-lateral"]::item:selected { background: {amarillo-suave}; color: {texto}; }
QFrame[clase="lista-resultados"] { background: {tarjeta}; border: 1px solid {borde-fuerte}; border-radius: 9px; }
QFrame[clase="lista-resultados"] QScrollArea, QFrame[clase="lista-resultados"] QScrollArea > QWidget > QWidget { background: {tarjeta}; }
QFrame[clase="resultado"] { border-radius: 7px; background: transparent; }
QFrame[clase="resultado"][seleccionada="true"] { background: {amarillo-suave}; }
QLabel[clase="titulo-resultado"] { color: {texto}; font-weight: 600; background: transparent; }
QLabel[clase="detalle-resultado"] { color: {texto-3}; font-size: {0.78rem}; background: transparent; }

QLabel[clase="texto-error"] { color: {error}; }
QPushButton[clase="enlace"] {
    background: transparent; border: none; padding: 0; color: {enlace}; font-weight: 600; text-decoration: underline;
}
QPushButton[clase="enlace"]:hover { color: {amarillo-texto}; background: transparent; }
QLabel[clase="insignia"][tono="error"] { background: {error-suave}; color: {error}; }
QLabel[clase="insignia"][tono="marca"] { background: {amarillo-suave}; color: {amarillo-texto}; }
QLabel[clase="insignia"][tono="neutro"] { background: {info-suave}; color: {texto-2}; }
QLabel[clase="insignia"][tono="ok"] { background: {ok-suave}; color: {ok}; }
QFrame[clase="columna-tareas"] { background: {info-suave}; border: 1px solid {borde}; border-radius: 14px; }
QFrame[clase="columna-tareas"] QLabel { background: transparent; }
QFrame[clase="tarjeta-tarea"] { background: {tarjeta}; border: 1px solid {borde}; border-radius: 9px; }
QFrame[clase="tarjeta-tarea"][vencida="true"] { border-left: 4px solid {error}; }
QFrame[clase="tarjeta-tarea"] QLabel { background: transparent; border: none; }
QLabel[clase="titulo-tarea"] { font-weight: 600; color: {texto}; }
QProgressBar[clase="barra-avance"] { background: {info-suave}; border: none; border-radius: 4px; }
QProgressBar[clase="barra-avance"]::chunk { background: {amarillo}; border-radius: 4px; }
QLabel[clase="indicador-guardado"] { border-radius: 8px; padding: 2px 10px; font-size: {0.8rem}; font-weight: 600; }
QLabel[clase="indicador-guardado"][aspecto="ok"] { background: {ok-suave}; color: {ok-sobre-suave}; }
QLabel[clase="indicador-guardado"][aspecto="error"] { background: {error-suave}; color: {error}; }
QLabel[clase="indicador-guardado"][aspecto="neutro"] { background: {info-suave}; color: {texto-2}; }
QPushButton[clase="entrada-favorito"] { text-align: left; background: transparent; border: 1px solid transparent; }
QPushButton[clase="entrada-favorito"]:hover { background: {fondo}; border-color: {borde}; }

QHeaderView::section { background: {fondo}; color: {texto-2}; border: none; border-bottom: 1px solid {borde}; padding: 6px; font-weight: 600; }

QLabel[clase="valor-resultado"] { font-family: "Montserrat"; font-weight: 800; font-size: {1.45rem}; color: {texto}; }
QLabel[clase="formula"], QFrame[clase="tarjeta"] QLabel[clase="formula"] {
    background: {fondo}; color: {texto-2}; border: 1px solid {borde}; border-radius: 9px;
    padding: {0.6rem} {0.8rem}; font-family: "DejaVu Sans Mono"; font-size: {0.85rem};
}
QPushButton[clase="chip-temporizador"] {
    background: {amarillo-suave}; color: {amarillo-texto}; border: 1px solid {amarillo}; border-radius: 15px;
    padding: 4px 12px; font-weight: 700;
}
QPushButton[clase="chip-temporizador"]:hover { background: {amarillo}; color: #111111; }
QLabel[clase="insignia"][tono="aviso"] { background: {aviso-suave}; color: {texto}; }
QLabel[clase="insignia"][tono="info"] { background: {info-suave}; color: {info}; }
QFrame[clase="tarjeta-proyecto"] { background: {tarjeta}; border: 1px solid {borde}; border-radius: 14px; }
QFrame[clase="tarjeta-proyecto"]:hover, QFrame[clase="tarjeta-proyecto"]:focus { border-color: {amarillo-oscuro}; }
QFrame[clase="tarjeta-proyecto"] QLabel { background: transparent; border: none; }
QLabel[clase="nombre-proyecto"] { font-family: "Montserrat"; font-weight: 700; font-size: {1.02rem}; color: {texto}; }
QLineEdit[clase="titulo-editable"] {
    font-family: "Montserrat"; font-weight: 800; font-size: {1.5rem}; background: transparent; border-color: transparent;
}
QLineEdit[clase="titulo-editable"]:hover { border-color: {borde}; }
QLineEdit[clase="titulo-editable"]:focus { border-color: {amarillo-oscuro}; background: {tarjeta}; }
QFrame[clase="fila-lista"] { background: transparent; border: none; border-bottom: 1px solid {borde}; }
QFrame[clase="fila-lista"] QLabel { background: transparent; }
QLabel[clase="miniatura"] { background: {fondo}; border: 1px solid {borde}; border-radius: 7px; color: {texto-3}; }
QPushButton[clase="chip"] { border-radius: {0.7rem}; padding: {0.28rem} {0.75rem}; }  /* at most half the height, or Qt draws square corners */
QPushButton[clase="chip"][activa="true"] { background: {amarillo}; color: #111111; border-color: {amarillo-oscuro}; }
QPushButton[primario="true"]:disabled { background: {fondo}; color: {texto-3}; border-color: {borde}; }
QPushButton[clase="pequeno"] { padding: {0.2rem} {0.6rem}; font-size: {0.86rem}; }
QPushButton[clase="herramienta"] { padding: {0.3rem} {0.6rem}; font-size: {0.86rem}; }
QPushButton[clase="herramienta"]:checked { background: {amarillo-suave}; border-color: {amarillo-oscuro}; }
QLabel[clase="insignia"], QFrame[clase="tarjeta"] QLabel[clase="insignia"] {
    background: {amarillo-suave}; color: {amarillo-texto}; border-radius: 9px; padding: 3px 10px; font-size: {0.78rem};
    font-weight: 700;
}
QFrame[clase="tarjeta"] QLabel[clase="insignia"][tipo="ok"] { background: {ok-suave}; color: {ok}; }
QFrame[clase="tarjeta"] QLabel[clase="insignia"][tipo="error"] { background: {error-suave}; color: {error}; }
QFrame[clase="tarjeta"] QLabel[clase="insignia"][tono="ok"] { background: {ok-suave}; color: {ok}; }
QFrame[clase="tarjeta"] QLabel[clase="insignia"][tono="neutro"] { background: {info-suave}; color: {texto-2}; }
QFrame[clase="tarjeta"] QLabel[clase="insignia"][tono="error"] { background: {error-suave}; color: {error}; }
QLabel[clase="resultado-grande"] { font-family: "Montserrat"; font-weight: 800; font-size: {1.9rem}; color: {texto}; }
QLabel[clase="leyenda"] { color: {texto-2}; font-weight: 600; }
QLabel[clase="subtitulo"] { font-family: "Montserrat"; font-weight: 700; font-size: {1.2rem}; color: {texto}; }

QFrame[clase="rejilla-calendario"] { background: {tarjeta}; border: 1px solid {borde}; border-radius: 4px; }
QLabel[clase="cabeza-dia"] {
    color: {texto-2}; font-weight: 700; font-size: {0.8rem}; padding: {0.45rem} 0; background: {fondo};
    border: none; border-right: 1px solid {borde}; border-bottom: 1px solid {borde};
}
QFrame[clase="columna-semana"] { background: {tarjeta}; border: 1px solid {borde}; border-radius: 9px; }
QFrame[clase="columna-semana"][seleccionada="true"] { border: 2px solid {amarillo-oscuro}; }
QFrame[clase="columna-semana"] QLabel { background: transparent; border: none; }
QFrame[clase="columna-semana"] QLabel[clase="numero-dia"] {
    font-family: "Montserrat"; font-weight: 800; font-size: {1.15rem}; color: {texto};
    min-width: {2rem}; min-height: {2rem}; max-width: {2rem}; max-height: {2rem}; border-radius: {1rem};
}
QFrame[clase="columna-semana"] QLabel[clase="numero-dia"][hoy="true"] { background: {amarillo}; color: #111111; }
QCheckBox[clase="etiqueta-campo"] { color: {texto-2}; font-weight: 600; font-size: {0.86rem}; }
QDateEdit::drop-down { border: none; width: {1.6rem}; }
QDateEdit::down-arrow { image: url({flecha}); width: 14px; height: 14px; }
QTimeEdit::up-button, QTimeEdit::down-button { width: 0; border: none; }
)";


// The search box carries its own sheet: it is on screen in the window's first frame, drawn before the window's
// sheet is applied, and must look the same before and after. It repeats every property the window's sheet gives a
// line edit, so that sheet changes nothing on it.
const char* const plantillaBuscador = R"(
QLineEdit {
    background: {fondo}; color: {texto}; border: 1px solid {borde}; border-radius: 9px;
    padding: {0.38rem} {0.6rem}; padding-left: 4px; selection-background-color: {amarillo}; selection-color: #111111;
    min-height: {1.45rem};
}
QLineEdit:focus { border-color: {amarillo-oscuro}; }
QLineEdit[clase="buscador-grande"] { font-size: {1.05rem}; border-radius: 14px; background: {tarjeta}; }
)";

// Style sheets take pictures only from files: the drop-down arrow is written once per theme, in its colour.
QString archivoFlecha(NombreTema tema)
{
    // Static, so the folder is created on the first call and kept for the life of the process.
    // QTemporaryDir removes it with its files when it is destroyed at exit, so each run writes its
    // arrows afresh.
    static QTemporaryDir carpeta;
    // One file per theme: the dark theme gets flecha-oscuro.svg, and any other theme gets
    // flecha-claro.svg.
    const QString ruta = carpeta.filePath(tema == NombreTema::oscuro ? QStringLiteral("flecha-oscuro.svg")
                                                                     : QStringLiteral("flecha-claro.svg"));
    // The file is written only while it is absent, so later calls for the same theme reuse it and
    // just return its path.
    if (!QFile::exists(ruta)) {
        // The source icon is read from the application's Qt resources.
        QFile origen(QStringLiteral(":/iconos/chevron-down.svg"));
        QFile destino(ruta);
        // The picture is loaded from a file, so the colour must be written into it: each
        // currentColor in the icon's bytes becomes the name of the Rol::texto2 colour. If either
        // file fails to open, nothing is written and the same path is still returned.
        if (origen.open(QIODevice::ReadOnly) && destino.open(QIODevice::WriteOnly))
            destino.write(origen.readAll().replace("currentColor", colorRol(tema, Rol::texto2).name().toLatin1()));
    }
    return ruta;
}

} // namespace

QString hojaDeEstilo(NombreTema tema, double fuenteRaiz)
{
    // The dark theme's green on its soft green is too faint to read: text there takes the theme's text colour.
    QString plantilla = QString::fromUtf8(plantillaHoja);
    // Replaced before expandir, because the substitute is itself a placeholder that the role pass
    // then turns into a colour. The dark theme ends up with the text colour; any other theme gets
    // the ok colour.
    plantilla.replace(QStringLiteral("{ok-sobre-suave}"), tema == NombreTema::oscuro ? QStringLiteral("{texto}") : QStringLiteral("{ok}"));
    // Example: with fuenteRaiz 16, the screen title's {1.65rem} comes out as 26px, and every role
    // placeholder becomes that theme's colour.
    QString hoja = expandir(std::move(plantilla), tema, fuenteRaiz);
    // The arrow path is put in after expansion, so it lands inside url(...) exactly as
    // archivoFlecha returned it and is never scanned for placeholders.
    return hoja.replace(QStringLiteral("{flecha}"), archivoFlecha(tema));
}

QString hojaBuscador(NombreTema tema, double fuenteRaiz)
{
    // The search template has neither {ok-sobre-suave} nor {flecha}, so expansion alone finishes
    // it. It matches the window's sheet only when both are built with the same theme and root
    // size.
    return expandir(QString::fromUtf8(plantillaBuscador), tema, fuenteRaiz);
}

// Property selectors such as [invalido="true"] are matched when a widget is polished, so a
// setProperty alone leaves the old look; call this after each such change.
void repulir(QWidget* widget)
{
    // Unpolishes first, so the style drops what it applied before polishing again with the current
    // property values.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    // Schedules a repaint, so the new look shows without waiting for some other event.
    widget->update();
}

} // namespace vellisca
