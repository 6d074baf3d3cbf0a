// One keystroke of the regulation search over 500 generated documents (about 150 MB of text), beside grep over
// the same folded texts written as files; also the cold load, the reload after a star and the memory the texts
// take once loaded.
#include "medicion.h"

#include "models/biblioteca_normativa.h"
#include "store/almacen.h"
#include "store/colecciones.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <random>

using namespace vellisca;
using namespace vellisca::bench;
using Json = nlohmann::ordered_json;

namespace {

// 500 documents × 100 pages × at least 3000 characters gives at least 150 million characters of
// text.
constexpr int documentos = 500;
constexpr int paginasPorDocumento = 100;
constexpr int caracteresPorPagina = 3000;

const char* const palabras[] = {
    "edificación", "rampa", "escalera", "ancho", "mínimo", "pasadizo", "evacuación", "señalización", "área",
    "número", "vehículos", "estacionamiento", "accesibilidad", "ventilación", "iluminación", "altura", "baño",
    "módulo", "público", "diseño", "construcción", "dimensión", "según", "deberá", "tendrá", "será", "muro",
    "puerta", "ascensor", "pendiente", "descanso", "pasamanos", "niños", "cálculo", "azotea", "sótano", "techo",
    "ocupación", "aforo", "salida", "emergencia", "riesgo", "protección", "incendio", "tránsito", "peatonal",
    "vía", "lote", "habilitación", "urbanización", "zonificación", "retiro", "frente", "fachada", "patio", "pozo",
    "luz", "sillas", "ruedas", "circulación", "vertical", "horizontal", "distancia", "recorrido", "máximo",
    "metros", "centímetros", "porcentaje", "estructura", "concreto", "albañilería", "acero", "madera", "suelo"};
// The count follows the array, so words can be added without touching it.
constexpr int cantidadPalabras = int(sizeof(palabras) / sizeof(palabras[0]));
const char* const codigos[] = {"A.010", "A.120", "A.130", "E.030", "EM.010", "IS.010", "GE.020", "OS.050"};

QStringList generarPaginas(std::mt19937& azar)
{
    QStringList paginas;
    std::uniform_int_distribution<int> palabra(0, cantidadPalabras - 1);
    std::uniform_int_distribution<int> cien(0, 99);
    // Article numbers run on across the pages of one document and restart with each call.
    int articulo = 1;
    for (int p = 0; p < paginasPorDocumento; ++p) {
        QString texto;
        // The extra 200 leave room for the last word and line break past the 3000 mark.
        texto.reserve(caracteresPorPagina + 200);
        int linea = 0;
        while (texto.size() < caracteresPorPagina) {
            const int dado = cien(azar);
            // linea stays 0 until the page's first break, so headings appear only in a page's
            // first line, on 8 throws in 100.
            if (linea == 0 && dado < 8) {
                texto += QStringLiteral("Artículo %1.- ").arg(articulo++);
            } else if (dado < 2) {
                // Codes come on throws 0 and 1: throw 0 picks among the first four codes and throw
                // 1 among the last four, so 1 × 4 + 3 picks "OS.050".
                texto += QString::fromUtf8(codigos[dado * 4 + cien(azar) % 4]) + QLatin1Char(' ');
            } else {
                texto += QString::fromUtf8(palabras[palabra(azar)]);
                // Outside a page's first line, throws 2 to 5 put a comma after the word.
                texto += dado < 6 ? QStringLiteral(", ") : QStringLiteral(" ");
            }
            // A line breaks once it passes 80 characters; linea then records where the next line
            // starts.
            if (texto.size() - linea > 80) {
                texto += QLatin1Char('\n');
                linea = int(texto.size());
            }
        }
        paginas.push_back(texto);
    }
    return paginas;
}

double residenteMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> campos = f.readAll().split(' ');
    // The second field of statm is resident pages, taken here as 4096 bytes each; an unreadable
    // file gives 0.
    return campos.size() > 1 ? campos[1].toDouble() * 4096.0 / 1048576.0 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    QTemporaryDir carpeta;
    Almacen almacen(carpeta.path());
    QDir archivos(carpeta.path());
    archivos.mkdir(QStringLiteral("textos"));

    std::mt19937 azar(26);
    qint64 bytesUtf8 = 0;
    for (int d = 0; d < documentos; ++d) {
        const QStringList paginas = generarPaginas(azar);
        // The key is d as 64 zero-padded hex digits, so 255 gives 62 zeros and then "ff".
        const QString hash = QStringLiteral("%1").arg(d, 64, 16, QLatin1Char('0'));
        Json lista = Json::array();
        QByteArray plegado;
        for (const QString& p : paginas) {
            const QByteArray utf8 = p.toUtf8();
            // bytesUtf8 counts the text before folding, the base that every later ratio divides
            // by.
            bytesUtf8 += utf8.size();
            lista.push_back(utf8.toStdString());
            // The grep files hold the folded pages, one per line, which is why grep is given
            // folded terms.
            plegado += foldText(p).toUtf8();
            plegado += '\n';
        }
        almacen.guardar(colecciones::normasTexto, hash, Json{{"archivoId", hash.toStdString()}, {"paginas", lista}});
        const QString codigo = QStringLiteral("X.%1").arg(d, 3, 10, QLatin1Char('0'));
        // Only document 120 carries code A.120; the rest are X.000 to X.499, so exactly one norm
        // has that code.
        Json norma{{"codigo", (d == 120 ? QStringLiteral("A.120") : codigo).toStdString()},
                   {"titulo", "Documento de prueba " + std::to_string(d)},
                   {"archivo",
                    {{"id", hash.toStdString()}, {"nombre", "doc.pdf"}, {"paginas", paginasPorDocumento}, {"conTexto", true}}}};
        almacen.guardar(colecciones::normas, QStringLiteral("norma-%1").arg(d), norma);
        QFile salida(archivos.filePath(QStringLiteral("textos/%1.txt").arg(d)));
        if (!salida.open(QIODevice::WriteOnly) || salida.write(plegado) != plegado.size())
            return 1;
    }
    std::printf("Textos: %d documentos, %.1f MB en UTF-8\n", documentos, double(bytesUtf8) / 1048576.0);

    // Resident memory before and after the cold load gives what the load adds, set against the
    // texts' own byte count.
    const double antes = residenteMb();
    CacheTextosNorma cache;
    BibliotecaNormativa biblioteca;
    // The same cache object is reused by every reload below.
    const double frio = cronometrar([&] { biblioteca = loadLibrary(almacen, &cache); });
    const double despues = residenteMb();
    qint64 bytesEnMemoria = 0;
    for (const DocumentoBusqueda& d : biblioteca.indice)
        bytesEnMemoria += d.texto->bytes();
    std::printf("Carga en frío: %.2f s\n", frio);
    std::printf("Memoria de los textos: %.1f MB (%.2f× el UTF-8); residente añadido al cargar: %.1f MB (%.2f×)\n",
                double(bytesEnMemoria) / 1048576.0, double(bytesEnMemoria) / double(bytesUtf8), despues - antes,
                (despues - antes) * 1048576.0 / double(bytesUtf8));

    std::vector<double> recargas;
    for (int i = 0; i < 5; ++i) {
        // Toggling the stars of the first five norms needs at least five norms, which the 500
        // saved ones provide; each save is followed by a timed reload.
        Norma n = biblioteca.normas[std::size_t(i)];
        n.favorita = !n.favorita;
        saveNorm(almacen, n.id, n);
        recargas.push_back(cronometrar([&] { biblioteca = loadLibrary(almacen, &cache); }));
    }
    std::printf("Recarga tras una estrella (mediana): %.1f ms\n", mediana(recargas) * 1000);

    // The kinds of query a student types, each with the folded term grep is given.
    const std::vector<std::pair<QString, QString>> consultas = {
        {QStringLiteral("A.120"), QStringLiteral("a.120")},
        {QStringLiteral("rampa"), QStringLiteral("rampa")},
        {QStringLiteral("\"ancho mínimo\""), QStringLiteral("ancho minimo")},
        {QStringLiteral("art. 12"), QStringLiteral("articulo 12")},
        {QStringLiteral("A.120 escalera"), QStringLiteral("escalera")},
        {QStringLiteral("sillas ruedas"), QStringLiteral("sillas")},
        {QStringLiteral("evacuación"), QStringLiteral("evacuacion")},
    };
    QStringList rutas;
    for (int d = 0; d < documentos; ++d)
        rutas.push_back(archivos.filePath(QStringLiteral("textos/%1.txt").arg(d)));
    std::vector<double> nuestras, grep;
    for (const auto& [consulta, termino] : consultas) {
        // The query is parsed once outside the timing, so only the search is measured.
        const ConsultaNormativa q = parseQuery(consulta);
        std::vector<double> tiempos;
        std::size_t resultados = 0;
        for (int i = 0; i < 7; ++i)
            tiempos.push_back(cronometrar([&] { resultados = searchLibraryParalela(biblioteca.indice, q).size(); }));
        std::vector<double> tiemposGrep;
        for (int i = 0; i < 3; ++i)
            tiemposGrep.push_back(ejecutarPar(QStringLiteral("grep"),
                                              QStringList{QStringLiteral("-c"), QStringLiteral("-F"), QStringLiteral("-i"), termino} + rutas));
        std::printf("  %-18s %7.1f ms  (%zu normas)   grep -c -F -i «%s»: %7.1f ms\n", qPrintable(consulta),
                    mediana(tiempos) * 1000, resultados, qPrintable(termino), mediana(tiemposGrep) * 1000);
        nuestras.push_back(mediana(tiempos));
        grep.push_back(mediana(tiemposGrep));
    }
    // The summary is the median, over the seven queries, of each side's per-query median.
    std::printf("Una tecla de búsqueda (mediana de las consultas): %.1f ms; grep: %.1f ms\n", mediana(nuestras) * 1000,
                mediana(grep) * 1000);
    return 0;
}
