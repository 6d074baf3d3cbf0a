// PDF access against Poppler's own command-line tools, alternately in one run: the text of a 50-page document and
// of a typeset manual of 211 long pages (peer: pdftotext), and one A4 page rendered at 150 ppp (peer: pdftoppm).
// Both sides open the file each time; the peers' figures include their start-up and writing their output.
#include "medicion.h"

#include "pdf/documento_pdf.h"
#include "pdf/pdf_prueba.h"
#include "pdf/texto_pagina.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <hpdf.h>

#include <array>
#include <map>
#include <random>
#include <unordered_map>

using namespace vellisca;
using namespace vellisca::bench;

namespace {

// Seconds per sample, keyed by benchmark and by peer; each iteration adds one of ours and one of
// the peer's, and main prints medians under these same keys.
std::map<std::string, std::vector<double>> muestras;

// One temporary folder for the whole process, made on the first call and removed at exit, holding
// the PDFs and the peers' outputs.
QTemporaryDir& carpeta()
{
    static QTemporaryDir carpeta;
    return carpeta;
}

// Fifty A4 pages of 60 lines of running text, hyphenated words included.
const QByteArray& documento()
{
    // Built on first use only. Line l of every page sits at x 56 and y 800 - 12.5·l (800 down to
    // 62.5) in 9.5-point type and takes sentence (p + l) % 4, so consecutive pages start on
    // different sentences.
    static const QByteArray bytes = [] {
        const QString frases[] = {
            QStringLiteral("Las escaleras de uso público tendrán un ancho libre mínimo de 1.20 m entre los para-"),
            QStringLiteral("mentos y pasamanos, con descansos intermedios cada diecisiete pasos como máximo."),
            QStringLiteral("Artículo 29. La altura de los pasamanos será de 85 a 90 cm medidos desde la nariz del paso."),
            QStringLiteral("Norma A.010 Condiciones generales de diseño: iluminación, ventilación y accesibilidad."),
        };
        std::vector<prueba::PaginaPdf> paginas;
        for (int p = 0; p < 50; ++p) {
            prueba::PaginaPdf pagina;
            for (int l = 0; l < 60; ++l)
                pagina.lineas.push_back({56, 800.0 - l * 12.5, 9.5, frases[(p + l) % 4]});
            paginas.push_back(std::move(pagina));
        }
        return prueba::crearPdf(paginas);
    }();
    return bytes;
}

QString rutaDocumento()
{
    // Written to disk once, on the first call; later calls return the same path without rewriting.
    static const QString ruta = [] {
        const QString ruta = carpeta().filePath(QStringLiteral("norma.pdf"));
        QFile archivo(ruta);
        archivo.open(QIODevice::WriteOnly);
        archivo.write(documento());
        return ruta;
    }();
    return ruta;
}

// A typeset regulation manual, as a word processor would write it: 211 A3 pages in two justified columns of small
// type, about 3000 words a page. Body text in Times or in an embedded TrueType serif, words in italics, bold and
// Courier inside the lines, headings in Helvetica, notes in an embedded TrueType sans written as two-byte codes,
// a small table per page, running heads and feet. Lines are justified by word spacing or by letter spacing, and
// long lower-case words are split with a hyphen at the line end, across columns and pages too.
namespace manual {

// The writing loop runs while pagina_ ≤ 210 and pagina_ starts at 1, so the paragraph in progress
// when page 210 fills runs onto a 211th page.
constexpr int paginas = 210;
// A3 in points.
constexpr double anchoHoja = 842, altoHoja = 1191;
constexpr double margenSuperior = 64, margenInferior = 60, margenLateral = 50, medianil = 20;
// (842 - 100 - 20) / 2 = 361 points a column.
constexpr double anchoColumna = (anchoHoja - 2 * margenLateral - medianil) / 2;

const char* const vocabulario[] = {
    "arquitectura", "edificación", "construcción", "iluminación", "ventilación", "accesibilidad", "circulación",
    "escalera", "pasamanos", "barandas", "descanso", "rampa", "pendiente", "ascensor", "montacargas", "vestíbulo",
    "corredor", "pasadizo", "habitación", "dormitorio", "cocina", "baño", "servicios", "higiénicos", "ducha",
    "lavatorio", "inodoro", "urinario", "estacionamiento", "vehículos", "bicicletas", "peatones", "vereda", "calzada",
    "retiro", "frontal", "lateral", "posterior", "altura", "máxima", "mínima", "ancho", "libre", "profundidad",
    "área", "techada", "superficie", "construida", "densidad", "habitacional", "coeficiente", "zonificación",
    "parámetros", "urbanísticos", "edificatorios", "licencia", "habilitación", "urbana", "municipalidad", "distrital",
    "provincial", "propietario", "proyectista", "responsable", "obra", "ejecución", "supervisión", "verificación",
    "técnica", "norma", "artículo", "capítulo", "reglamento", "nacional", "disposición", "complementaria", "final",
    "transitoria", "según", "además", "también", "después", "través", "así", "más", "menos", "sólo", "está",
    "están", "será", "serán", "deberá", "deberán", "podrá", "tendrá", "tendrán", "cumplirá", "contará", "el", "la",
    "los", "las", "de", "del", "en", "con", "por", "para", "que", "cuando", "donde", "cada", "entre", "sobre",
    "hasta", "desde", "sin", "un", "una", "unos", "se", "su", "sus", "no", "ni", "o", "y", "a", "al", "como",
    "muros", "columnas", "vigas", "losas", "cimentación", "estructura", "sísmica", "resistencia", "materiales",
    "concreto", "albañilería", "acero", "madera", "vidrio", "aluminio", "cerámico", "pisos", "revestimientos",
    "carpintería", "puertas", "ventanas", "mamparas", "vanos", "aberturas", "tragaluces", "azoteas", "parapetos",
    "cobertura", "tabiquería", "acabados", "instalaciones", "eléctricas", "sanitarias", "mecánicas", "gas",
    "evacuación", "emergencia", "señalización", "extintores", "rociadores", "detección", "alarma", "incendios",
    "compartimentación", "cortafuego", "aforo", "ocupantes", "usuarios", "personas", "discapacidad", "niños",
    "ancianos", "públicos", "privados", "educación", "salud", "comercio", "oficinas", "hospedaje", "industria",
    "recreación", "deportes", "vivienda", "unifamiliar", "multifamiliar", "conjunto", "residencial", "quinta",
    "condominio", "patio", "jardín", "pozo", "luz", "orientación", "asoleamiento", "térmico", "acústico",
    "aislamiento", "humedad", "filtraciones", "drenaje", "pluvial", "desagüe", "tubería", "montante", "ducto",
    "medidor", "tablero", "iluminancia", "lúmenes", "lux", "ergonómico", "antropométrico", "dimensiones",
    "mobiliario", "equipamiento", "señalética", "pictogramas", "contraste", "cromático", "antideslizante",
    "nariz", "contrapaso", "paso", "tramo", "peldaños", "alféizar", "dintel", "jamba", "umbral", "cenefa",
    "pingüino", "cigüeña", "vergüenza", "ñandú", "año", "años", "otoño", "montaña", "compañía", "diseño", "tamaño",
    "señal", "pequeño", "dueño", "niño", "baños", "peñasco", "sueño", "engaño", "riñón", "cañería", "añadido",
    "volumetría", "geometría", "simetría", "jerarquía", "tipología", "morfología", "topografía", "cartografía",
    "fotografía", "maquetería", "perspectiva", "axonometría", "isometría", "planimetría", "proporción", "escala",
};

const char* const titulos[] = {
    "Condiciones generales de diseño", "Relación de la edificación con la vía pública", "Separación entre edificaciones",
    "Dimensiones mínimas de los ambientes", "Iluminación natural y artificial", "Ventilación y acondicionamiento",
    "Circulación horizontal", "Circulación vertical, aberturas al exterior, vanos y puertas de evacuación",
    "Servicios sanitarios", "Ductos", "Requisitos de seguridad y evacuación", "Cálculo de capacidad de escaleras",
    "Estacionamientos", "Accesibilidad para personas con discapacidad", "Señalización de emergencia",
};

// Indices into Escritor's font array, cuantas being their count; the first six follow the order of
// the base font names loaded in the constructor.
enum Fuente { romana, cursiva, negrita, mono, titular, rotulo, ttfRomana, ttfCursiva, ttfNotas, cuantas };

struct Pieza {
    QString texto;
    Fuente fuente = romana;
    bool guion = false; // the first part of a word split at the line end
};

// natural is the line's width at plain spacing (pieces plus one space between each); justificar
// asks escribirLinea to stretch it to the column.
struct Linea {
    std::vector<Pieza> piezas;
    double natural = 0;
    bool justificar = false;
};

class Escritor {
public:
    // Fonts are fetched once here and kept in fuentes_; the document lives until the destructor
    // frees it.
    Escritor()
        : pdf_(HPDF_New(prueba::errorHaru, nullptr))
    {
        HPDF_SetCompressionMode(pdf_, HPDF_COMP_ALL);
        // UTF encodings are enabled before the notes font is fetched with the "UTF-8" encoding
        // below.
        HPDF_UseUTFEncodings(pdf_);
        const char* base[] = {"Times-Roman", "Times-Italic", "Times-Bold", "Courier", "Helvetica-Bold", "Helvetica"};
        for (int i = 0; i < 6; ++i)
            fuentes_[size_t(i)] = HPDF_GetFont(pdf_, base[i], "WinAnsiEncoding");
        // Fixed system paths; HPDF_TRUE embeds each font in the document.
        const char* serif = HPDF_LoadTTFontFromFile(pdf_, "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf", HPDF_TRUE);
        const char* serifCursiva = HPDF_LoadTTFontFromFile(pdf_, "/usr/share/fonts/truetype/liberation2/LiberationSerif-Italic.ttf", HPDF_TRUE);
        const char* sans = HPDF_LoadTTFontFromFile(pdf_, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", HPDF_TRUE);
        fuentes_[ttfRomana] = HPDF_GetFont(pdf_, serif, "WinAnsiEncoding");
        fuentes_[ttfCursiva] = HPDF_GetFont(pdf_, serifCursiva, "WinAnsiEncoding");
        fuentes_[ttfNotas] = HPDF_GetFont(pdf_, sans, "UTF-8");
    }
    ~Escritor() { HPDF_Free(pdf_); }

    // The manual's bytes, and every word written in it as the reader should find it: split words whole.
    QByteArray escribir(std::unordered_map<QString, int>& palabras)
    {
        // The caller's map receives every word through anotar, so it must outlive this call.
        palabras_ = &palabras;
        nuevaPagina();
        while (pagina_ <= paginas) {
            // One round in nine opens with a numbered article heading in bold Helvetica, with a
            // little extra space around it.
            if (azar_() % 9 == 0) {
                const QString titulo = QStringLiteral("Artículo %1. ").arg(++articulo_) +
                                       QString::fromUtf8(titulos[azar_() % std::size(titulos)]);
                y_ -= 6;
                parrafo(piezas(titulo, titular), 9, 11, false);
                y_ -= 2;
            }
            // One round in thirteen writes a note of 2 to 4 sentences in the notes font instead of
            // body text; notes and headings are left ragged.
            if (azar_() % 13 == 0) {
                parrafo(piezas(QStringLiteral("Nota. ") + frases(2 + int(azar_() % 3)), ttfNotas), 6.5, 8, false);
            } else {
                // Pages 20–39, 60–79, 100–119 and so on, where pagina_ / 20 is odd.
                const bool propia = (pagina_ / 20) % 2 == 1; // whole chapters set in the embedded serif
                parrafo(cuerpo(propia ? ttfRomana : romana, propia ? ttfCursiva : cursiva), 7.5, 9.2, true);
            }
            // At most one table a page, drawn once the text has gone below half the sheet height
            // (595.5 points); nuevaPagina clears the flag.
            if (!tabla_ && y_ < altoHoja / 2)
                tabla();
        }
        // The document is saved to Haru's memory stream and read back; the buffer is cut to the
        // count the read reports.
        HPDF_SaveToStream(pdf_);
        HPDF_UINT32 tamano = HPDF_GetStreamSize(pdf_);
        QByteArray bytes(qsizetype(tamano), Qt::Uninitialized);
        HPDF_ReadFromStream(pdf_, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &tamano);
        bytes.truncate(qsizetype(tamano));
        return bytes;
    }

private:
    // The notes font is fed UTF-8; every other font gets Windows-1252 bytes through
    // prueba::cp1252, matching the encodings fetched in the constructor.
    std::string codificar(const QString& texto, Fuente fuente) const
    {
        if (fuente == ttfNotas)
            return texto.toStdString();
        return prueba::cp1252(texto);
    }

    // Width in points of text as it would be written: Haru measures in thousandths of the font
    // size, so 4500 units at 7.5 points give 33.75 points.
    double ancho(const QString& texto, Fuente fuente, double tamano) const
    {
        const std::string bytes = codificar(texto, fuente);
        const HPDF_TextWidth medida = HPDF_Font_TextWidth(fuentes_[fuente], reinterpret_cast<const HPDF_BYTE*>(bytes.data()),
                                                          HPDF_UINT(bytes.size()));
        return medida.width * tamano / 1000.0;
    }

    // Adds one occurrence to the caller's map.
    void anotar(const QString& palabra) { ++(*palabras_)[palabra]; }

    QString palabra() { return QString::fromUtf8(vocabulario[azar_() % std::size(vocabulario)]); }

    // Sentences of 6 to 22 words, the first capitalised, commas here and there, figures and codes among them.
    QString frases(int cuantas)
    {
        QStringList texto;
        for (int f = 0; f < cuantas; ++f) {
            // 6 plus 0 to 16 gives 6 to 22 words.
            const int largo = 6 + int(azar_() % 17);
            for (int i = 0; i < largo; ++i) {
                QString p;
                // Of 24 outcomes, one gives a decimal such as 2.07, one an integer from 10 to 999,
                // and the rest a vocabulary word.
                switch (azar_() % 24) {
                case 0: p = QStringLiteral("%1.%2").arg(azar_() % 4).arg(azar_() % 100, 2, 10, QLatin1Char('0')); break;
                case 1: p = QStringLiteral("%1").arg(10 + azar_() % 990); break;
                default: p = palabra();
                }
                // Only the first character is raised; figures are left as they are.
                if (i == 0)
                    p[0] = p[0].toUpper();
                // The last word closes the sentence with a period or, one time in seven, a colon;
                // an inner word gets a comma one time in nine, a semicolon in one of five of
                // those.
                if (i == largo - 1)
                    p += QLatin1Char(azar_() % 7 == 0 ? ':' : '.');
                else if (azar_() % 9 == 0)
                    p += QLatin1Char(azar_() % 5 == 0 ? ';' : ',');
                texto.append(p);
            }
        }
        return texto.join(QLatin1Char(' '));
    }

    // Splits on single spaces, dropping empties; each word becomes one piece in the given font.
    std::vector<Pieza> piezas(const QString& texto, Fuente fuente)
    {
        std::vector<Pieza> resultado;
        for (const QString& p : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            resultado.push_back({p, fuente});
        return resultado;
    }

    // Running text with a word in italics, bold or Courier now and then.
    std::vector<Pieza> cuerpo(Fuente normal, Fuente enfasis)
    {
        std::vector<Pieza> resultado = piezas(frases(3 + int(azar_() % 5)), normal);
        for (Pieza& pieza : resultado) {
            // Out of 60: 0–2 italic (or the embedded italic), 3 bold, 4 a Courier code from A.010
            // to A.129; the code is in place before parrafo counts it.
            const unsigned tirada = azar_() % 60;
            if (tirada < 3)
                pieza.fuente = enfasis;
            else if (tirada == 3)
                pieza.fuente = negrita;
            else if (tirada == 4)
                pieza = {QStringLiteral("A.%1").arg(10 + azar_() % 120, 3, 10, QLatin1Char('0')), mono};
        }
        return resultado;
    }

    // Only words of 7 or more characters, all lower case, may be split, so capitalised words,
    // figures and words carrying punctuation stay whole.
    static bool partible(const QString& palabra)
    {
        if (palabra.size() < 7)
            return false;
        for (const QChar c : palabra)
            if (!c.isLower())
                return false;
        return true;
    }

    // Greedy line filling: each piece goes on the current line if its width plus a space fits the
    // column; otherwise it is hyphenated where possible, the line is closed and the rest tried
    // again on a new line.
    void parrafo(std::vector<Pieza> texto, double tamano, double interlinea, bool justificado)
    {
        Linea linea;
        // The last line of a paragraph is never stretched, nor is any line of a paragraph that is
        // not justified.
        auto cerrar = [&](bool ultima) {
            linea.justificar = justificado && !ultima;
            escribirLinea(linea, tamano, interlinea);
            linea = {};
        };
        for (size_t i = 0; i < texto.size(); ++i) {
            Pieza pieza = texto[i];
            // Counted before any split, so the reference keeps split words whole.
            anotar(pieza.texto);
            for (;;) {
                // The space is measured in the previous piece's font, the font that draws it,
                // since each piece but the line's last carries its following space.
                const double espacio = linea.piezas.empty() ? 0 : ancho(QStringLiteral(" "), linea.piezas.back().fuente, tamano);
                const double propio = ancho(pieza.texto, pieza.fuente, tamano);
                if (linea.natural + espacio + propio <= anchoColumna) {
                    linea.natural += espacio + propio;
                    linea.piezas.push_back(pieza);
                    break;
                }
                bool partida = false;
                if (partible(pieza.texto)) {
                    // Tries the longest prefix first, keeping at least 3 letters on each side.
                    // Example: "construcción" (12 letters) tries "construcc-" with k = 9, then
                    // shorter prefixes down to "con-".
                    for (qsizetype k = pieza.texto.size() - 3; k >= 3; --k) {
                        const Pieza primera{pieza.texto.left(k) + QLatin1Char('-'), pieza.fuente, true};
                        const double a = ancho(primera.texto, primera.fuente, tamano);
                        if (linea.natural + espacio + a <= anchoColumna) {
                            linea.natural += espacio + a;
                            linea.piezas.push_back(primera);
                            // The remainder goes round the loop again after the line is closed.
                            pieza.texto = pieza.texto.mid(k);
                            partida = true;
                            break;
                        }
                    }
                }
                // A word that fits neither whole nor split on an empty line loses its last
                // character, so the loop always ends.
                if (!partida && linea.piezas.empty())
                    pieza.texto.chop(1); // never: every word fits a column
                cerrar(false);
            }
        }
        if (!linea.piezas.empty())
            cerrar(true);
    }

    void escribirLinea(const Linea& linea, double tamano, double interlinea)
    {
        // Moves to the next column or page when the baseline would pass the bottom margin.
        if (y_ - interlinea < margenInferior)
            siguienteColumna();
        y_ -= interlinea;
        const double x = margenLateral + columna_ * (anchoColumna + medianil);
        HPDF_Page_BeginText(hoja_);
        int espacios = 0, letras = 0;
        for (const Pieza& pieza : linea.piezas)
            letras += int(pieza.texto.size()) + 1;
        espacios = int(linea.piezas.size()) - 1;
        const double sobra = anchoColumna - linea.natural;
        // The line is justified by letter spacing instead of word spacing when page number plus
        // column index is a multiple of 3.
        const bool porLetras = (pagina_ + columna_) % 3 == 0;
        const bool dosBytes = !linea.piezas.empty() && linea.piezas.front().fuente == ttfNotas;
        double palabra = 0, letra = 0;
        // Extra spacing is capped at 0.4 points a letter or 6 points a space. Example: 12 points
        // spare and 8 spaces give 1.5 points a space; by letters with 60 counted, 12 / 58 ≈ 0.21
        // points. Lines starting in the notes font are never stretched.
        if (linea.justificar && !dosBytes && espacios > 0) {
            if (porLetras)
                letra = std::min(0.4, sobra / std::max(1, letras - 2));
            else
                palabra = std::min(6.0, sobra / espacios);
        }
        // Set on every line, since spacing stays in effect across text objects until changed.
        HPDF_Page_SetWordSpace(hoja_, HPDF_REAL(palabra));
        HPDF_Page_SetCharSpace(hoja_, HPDF_REAL(letra));
        HPDF_Page_MoveTextPos(hoja_, HPDF_REAL(x), HPDF_REAL(y_));
        // One text-showing operation per run of one font, the space before the next run inside it.
        for (size_t i = 0; i < linea.piezas.size();) {
            const Fuente fuente = linea.piezas[i].fuente;
            QString tramo;
            for (; i < linea.piezas.size() && linea.piezas[i].fuente == fuente; ++i)
                tramo += linea.piezas[i].texto + (i + 1 < linea.piezas.size() ? QStringLiteral(" ") : QString());
            HPDF_Page_SetFontAndSize(hoja_, fuentes_[fuente], HPDF_REAL(tamano));
            HPDF_Page_ShowText(hoja_, codificar(tramo, fuente).c_str());
        }
        HPDF_Page_EndText(hoja_);
    }

    // Places text at a fixed point with spacing reset to zero, since escribirLinea may have left
    // it set; its words are counted too.
    void textoEn(double x, double y, const QString& texto, Fuente fuente, double tamano)
    {
        HPDF_Page_BeginText(hoja_);
        HPDF_Page_SetWordSpace(hoja_, 0);
        HPDF_Page_SetCharSpace(hoja_, 0);
        HPDF_Page_SetFontAndSize(hoja_, fuentes_[fuente], HPDF_REAL(tamano));
        HPDF_Page_TextOut(hoja_, HPDF_REAL(x), HPDF_REAL(y), codificar(texto, fuente).c_str());
        HPDF_Page_EndText(hoja_);
        for (const QString& p : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            anotar(p);
    }

    // Five rows of three cells, each cell drawn on its own.
    void tabla()
    {
        tabla_ = true;
        const double x = margenLateral + columna_ * (anchoColumna + medianil);
        y_ -= 4;
        // Rows stop early once a row would come within 10 points of the bottom margin; cells sit
        // 0, 180 and 270 points from the column's left edge.
        for (int fila = 0; fila < 5 && y_ - 10 > margenInferior; ++fila) {
            y_ -= 9;
            textoEn(x, y_, palabra() + QLatin1Char(' ') + palabra(), rotulo, 6.5);
            textoEn(x + 180, y_, QStringLiteral("%1.%2 m").arg(azar_() % 4).arg(azar_() % 100, 2, 10, QLatin1Char('0')), rotulo, 6.5);
            textoEn(x + 270, y_, QStringLiteral("%1 %").arg(azar_() % 100), rotulo, 6.5);
        }
        y_ -= 4;
    }

    void nuevaPagina()
    {
        // Each page gets running heads and a foot with the page number, which also reach the word
        // count through textoEn; y_ restarts at the top of the first column.
        hoja_ = HPDF_AddPage(pdf_);
        HPDF_Page_SetWidth(hoja_, HPDF_REAL(anchoHoja));
        HPDF_Page_SetHeight(hoja_, HPDF_REAL(altoHoja));
        textoEn(margenLateral, altoHoja - 36, QStringLiteral("Reglamento Nacional de Edificaciones"), rotulo, 7);
        textoEn(anchoHoja - 260, altoHoja - 36, QStringLiteral("Norma A.010 — Condiciones generales de diseño"), rotulo, 7);
        textoEn(anchoHoja / 2 - 30, 30, QStringLiteral("Página %1").arg(pagina_), rotulo, 7);
        columna_ = 0;
        tabla_ = false;
        y_ = altoHoja - margenSuperior;
    }

    // The paragraph that fills the last page runs on to one more.
    void siguienteColumna()
    {
        // From the left column to the right on the same page; from the right column to a new page.
        if (columna_ == 0) {
            columna_ = 1;
            y_ = altoHoja - margenSuperior;
            return;
        }
        ++pagina_;
        nuevaPagina();
    }

    HPDF_Doc pdf_;
    std::array<HPDF_Font, cuantas> fuentes_{};
    HPDF_Page hoja_ = nullptr;
    // Fixed seed: the manual comes out the same on every run.
    std::mt19937 azar_{20261215};
    std::unordered_map<QString, int>* palabras_ = nullptr;
    int pagina_ = 1;
    int columna_ = 0;
    int articulo_ = 0;
    bool tabla_ = false;
    double y_ = 0;
};

} // namespace manual

// Each iteration opens, reads and extracts the file inside the timed part, then runs pdftotext on
// the same file for the peer sample; only our time goes to the library.
void BM_ExtraerTexto(benchmark::State& estado)
{
    const QString ruta = rutaDocumento();
    for (auto _ : estado) {
        size_t caracteres = 0;
        const double t = cronometrar([&] {
            QFile archivo(ruta);
            archivo.open(QIODevice::ReadOnly);
            for (const QString& pagina : openPdf(archivo.readAll())->extraerTexto())
                caracteres += size_t(pagina.size());
        });
        // At least 50 pages × 60 lines × 70 characters = 210,000 characters, or the run is marked
        // as an error.
        if (caracteres < 50 * 60 * 70)
            estado.SkipWithError("the text came out short");
        muestras["texto"].push_back(t);
        muestras["texto-par"].push_back(ejecutarPar(QStringLiteral("pdftotext"), {ruta, carpeta().filePath(QStringLiteral("norma.txt"))}));
        estado.SetIterationTime(t);
    }
}

struct Manual {
    QString ruta;
    std::unordered_map<QString, int> palabras; // as written
    int paginas = 0;
};

// Built on the first call and written into the temporary folder; paginas is the count our own
// parser reports.
const Manual& elManual()
{
    static const Manual m = [] {
        Manual m;
        const QByteArray bytes = manual::Escritor().escribir(m.palabras);
        m.ruta = carpeta().filePath(QStringLiteral("manual.pdf"));
        QFile archivo(m.ruta);
        archivo.open(QIODevice::WriteOnly);
        archivo.write(bytes);
        m.paginas = openPdf(bytes)->numPaginas();
        return m;
    }();
    return m;
}

// Word counts of the extracted pages, a word being a run of text between whitespace.
std::unordered_map<QString, int> palabrasDe(const std::vector<QString>& paginas)
{
    static const QRegularExpression blancos(QStringLiteral("\\s+"));
    std::unordered_map<QString, int> palabras;
    for (const QString& pagina : paginas)
        for (const QString& p : pagina.split(blancos, Qt::SkipEmptyParts))
            ++palabras[p];
    return palabras;
}

// The share of the words of `referencia` found in `hallado`, each as many times as it occurs.
double exhaustividad(const std::unordered_map<QString, int>& hallado, const std::unordered_map<QString, int>& referencia)
{
    // Example: reference {a: 3, b: 1} and found {a: 2} give (2 + 0) / 4 = 0.5; extra occurrences
    // in hallado never raise the share, and an empty reference gives 0.
    qint64 total = 0, halladas = 0;
    for (const auto& [palabra, veces] : referencia) {
        total += veces;
        const auto otra = hallado.find(palabra);
        halladas += otra == hallado.end() ? 0 : std::min(veces, otra->second);
    }
    return total ? double(halladas) / double(total) : 0;
}

// -1 until the first manual iteration computes them.
double recuperadoPar = -1, recuperadoEscrito = -1, recuperadoParEscrito = -1;
qint64 palabrasManual = 0;

void BM_ExtraerManual(benchmark::State& estado)
{
    const Manual& m = elManual();
    const QString salidaPar = carpeta().filePath(QStringLiteral("manual.txt"));
    for (auto _ : estado) {
        std::vector<QString> texto;
        const double t = cronometrar([&] {
            QFile archivo(m.ruta);
            archivo.open(QIODevice::ReadOnly);
            texto = openPdf(archivo.readAll())->extraerTexto();
        });
        muestras["manual"].push_back(t);
        muestras["manual-par"].push_back(ejecutarPar(QStringLiteral("pdftotext"), {m.ruta, salidaPar}));
        estado.SetIterationTime(t);
        // The word comparison runs on the first iteration only; later ones just add timing
        // samples.
        if (recuperadoPar >= 0)
            continue;
        // The peer's lines, one page per form feed, through the same joining rules as ours.
        QFile archivo(salidaPar);
        archivo.open(QIODevice::ReadOnly);
        std::vector<QString> textoPar;
        for (const QString& pagina : QString::fromUtf8(archivo.readAll()).split(QLatin1Char('\f'))) {
            std::vector<ElementoTexto> lineas;
            for (const QString& linea : pagina.split(QLatin1Char('\n')))
                lineas.push_back({linea, true});
            textoPar.push_back(pageText(lineas));
        }
        const auto nuestras = palabrasDe(texto), delPar = palabrasDe(textoPar);
        // Three shares: ours against pdftotext's, ours against the words written, and pdftotext's
        // against the words written.
        recuperadoPar = exhaustividad(nuestras, delPar);
        recuperadoEscrito = exhaustividad(nuestras, m.palabras);
        recuperadoParEscrito = exhaustividad(delPar, m.palabras);
        for (const auto& [palabra, veces] : nuestras)
            palabrasManual += veces;
        // Finding fewer than 99.9% of pdftotext's words marks the benchmark as an error.
        if (recuperadoPar < 0.999)
            estado.SkipWithError("the words differ from pdftotext's");
    }
}

void BM_Renderizar(benchmark::State& estado)
{
    const QString ruta = rutaDocumento();
    for (auto _ : estado) {
        const double t = cronometrar([&] {
            QFile archivo(ruta);
            archivo.open(QIODevice::ReadOnly);
            // Page 1 at 150 ppp; DoNotOptimize keeps the render from being optimised away.
            const PaginaRenderizada pagina = openPdf(archivo.readAll())->renderizar(1, 150);
            benchmark::DoNotOptimize(pagina.imagen.constBits());
        });
        muestras["pagina"].push_back(t);
        // pdftoppm renders the same single page at the same resolution into one file.
        muestras["pagina-par"].push_back(ejecutarPar(
            QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-f"), QStringLiteral("1"),
                                         QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), ruta,
                                         carpeta().filePath(QStringLiteral("pagina"))}));
        estado.SetIterationTime(t);
    }
}

} // namespace

// Manual time, so the reported figures are ours alone; fixed iteration counts of 10, 5 and 10.
BENCHMARK(BM_ExtraerTexto)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ExtraerManual)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Renderizar)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Printed after all benchmarks, from the samples they gathered.
    std::printf("\nAcceso a PDF frente a las herramientas de Poppler (medianas):\n");
    const double texto = mediana(muestras["texto"]), textoPar = mediana(muestras["texto-par"]);
    linea("texto de 50 páginas", texto, textoPar, "pdftotext");
    // Relative speed is peer time over ours: 30 ms against our 40 ms gives 0.75, within this
    // line's 0.50 budget; a zero time of ours gives 0.
    const double velocidad = texto > 0 ? textoPar / texto : 0;
    std::printf("  velocidad relativa: %.2f (presupuesto: al menos 0.50) %s\n", velocidad,
                velocidad >= 0.5 ? "dentro" : "EXCEDIDO");
    const double manual = mediana(muestras["manual"]), manualPar = mediana(muestras["manual-par"]);
    char que[96];
    // Returns the cached manual, so nothing is rebuilt here.
    std::snprintf(que, sizeof que, "texto de un manual de %d páginas", elManual().paginas);
    linea(que, manual, manualPar, "pdftotext");
    const double velocidadManual = manual > 0 ? manualPar / manual : 0;
    std::printf("  velocidad relativa: %.2f (presupuesto: al menos 0.90) %s\n", velocidadManual,
                velocidadManual >= 0.9 ? "dentro" : "EXCEDIDO");
    std::printf("  %lld palabras; halladas de las de pdftotext: %.5f; de las escritas: %.5f (pdftotext: %.5f)\n",
                palabrasManual, recuperadoPar, recuperadoEscrito, recuperadoParEscrito);
    linea("página A4 a 150 ppp", mediana(muestras["pagina"]), mediana(muestras["pagina-par"]), "pdftoppm -r 150");
    return 0;
}
