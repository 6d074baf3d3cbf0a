/*
 * Parses the program's arguments into options in one left-to-right pass and provides the usage
 * text. Each option either fills a field or stops the pass with a Spanish message. The checks that
 * involve several options run after the loop. A result carries either the options with an empty
 * error, or no options with the message.
 */
#include "host/linea_comandos.h"

#include <QRegularExpression>

namespace vellisca {

QString textoUso()
{
    // The defaults and limits printed here restate those of OpcionesPrograma and leerTamano;
    // nothing ties them together.
    return QStringLiteral(
        "Uso:\n"
        "  vellisca-studio [--datos CARPETA] [RUTA]\n"
        "  vellisca-studio --datos CARPETA --captura RUTA ARCHIVO.png [--tamano ANCHOxALTO] [--tema claro|oscuro]\n"
        "  vellisca-studio --version\n"
        "\n"
        "  --datos CARPETA     usa CARPETA como carpeta de datos en lugar de la del usuario\n"
        "  RUTA                pantalla con la que se abre, por ejemplo '#/escala/calculadora'\n"
        "  --captura RUTA ARCHIVO.png\n"
        "                      dibuja la ventana en esa ruta, guarda la imagen y termina\n"
        "  --tamano ANCHOxALTO tamaño de la captura (por omisión 1440x900, mínimo 1024x680)\n"
        "  --tema claro|oscuro tema de la captura\n"
        "  --version           muestra la versión\n"
        "  --ayuda             muestra este mensaje\n");
}

namespace {

LecturaLineaComandos fallo(const QString& error)
{
    return {std::nullopt, error};
}

std::optional<QSize> leerTamano(const QString& texto)
{
    // Two numbers of one to five digits joined by x, X or the multiplication sign, with nothing
    // around them: "1440x900" matches, "1440 x 900" does not.
    static const QRegularExpression forma(QStringLiteral(R"(\A(\d{1,5})[xX×](\d{1,5})\z)"));
    const auto coincidencia = forma.match(texto);
    if (!coincidencia.hasMatch())
        return std::nullopt;
    const QSize tamano(coincidencia.captured(1).toInt(), coincidencia.captured(2).toInt());
    // Example: "2000x600" matches the pattern but fails the height floor of 680.
    if (tamano.width() < 1024 || tamano.height() < 680 || tamano.width() > 8000 || tamano.height() > 8000)
        return std::nullopt;
    return tamano;
}

} // namespace

LecturaLineaComandos leerLineaComandos(const QStringList& argumentos)
{
    OpcionesPrograma opciones;
    bool hayRuta = false;
    bool hayTamano = false;

    for (int i = 0; i < argumentos.size(); ++i) {
        QString argumento = argumentos[i];
        std::optional<QString> valorEnLinea;
        // "--datos=/tmp/a=b" becomes "--datos" with value "/tmp/a=b", since the value keeps
        // everything after the first '='.
        if (argumento.startsWith(QLatin1String("--")) && argumento.contains(QLatin1Char('='))) {
            valorEnLinea = argumento.section(QLatin1Char('='), 1);
            argumento = argumento.section(QLatin1Char('='), 0, 0);
        }
        // An inline value wins; otherwise the next argument is consumed by advancing i, so the
        // loop does not read it again. At the end of the list there is nothing.
        auto siguiente = [&]() -> std::optional<QString> {
            if (valorEnLinea)
                return valorEnLinea;
            if (i + 1 >= argumentos.size())
                return std::nullopt;
            return argumentos[++i];
        };

        if (argumento == QLatin1String("--version") || argumento == QLatin1String("-v")) {
            opciones.version = true;
        } else if (argumento == QLatin1String("--ayuda") || argumento == QLatin1String("--help") ||
                   argumento == QLatin1String("-h")) {
            opciones.ayuda = true;
        } else if (argumento == QLatin1String("--datos")) {
            const auto valor = siguiente();
            if (!valor || valor->isEmpty())
                return fallo(QStringLiteral("Falta la carpeta después de --datos."));
            opciones.carpetaDatos = *valor;
        } else if (argumento == QLatin1String("--captura")) {
            // Exactly two following arguments are needed, and the inline form is refused because
            // one '=' value cannot carry both. The two values are taken as they stand, even when
            // they begin with '-'.
            if (valorEnLinea || i + 2 >= argumentos.size())
                return fallo(QStringLiteral("--captura necesita dos valores: RUTA ARCHIVO.png."));
            opciones.captura = true;
            opciones.ruta = argumentos[++i];
            opciones.archivoCaptura = argumentos[++i];
            if (!opciones.archivoCaptura.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
                return fallo(QStringLiteral("El archivo de la captura debe terminar en .png: «%1».")
                                 .arg(opciones.archivoCaptura));
        } else if (argumento == QLatin1String("--tamano")) {
            const auto valor = siguiente();
            // A missing value and a badly formed one give the same message.
            const auto tamano = valor ? leerTamano(*valor) : std::nullopt;
            if (!tamano)
                return fallo(QStringLiteral("El tamaño debe tener la forma ANCHOxALTO, entre 1024x680 y 8000x8000."));
            opciones.tamanoCaptura = *tamano;
            hayTamano = true;
        } else if (argumento == QLatin1String("--tema")) {
            const auto valor = siguiente();
            // A missing value compares unequal to both names and ends in the error.
            if (valor == QStringLiteral("claro"))
                opciones.tema = NombreTema::claro;
            else if (valor == QStringLiteral("oscuro"))
                opciones.tema = NombreTema::oscuro;
            else
                return fallo(QStringLiteral("El tema debe ser «claro» u «oscuro»."));
        } else if (argumento.startsWith(QLatin1Char('-')) && argumento.size() > 1) {
            return fallo(QStringLiteral("Opción desconocida: %1").arg(argumentos[i]));
        } else {
            // A second bare argument, or any bare one after --captura, is left over.
            if (hayRuta || opciones.captura)
                return fallo(QStringLiteral("Sobra el argumento «%1».").arg(argumento));
            opciones.ruta = argumento;
            hayRuta = true;
        }
    }

    // A bare route before --captura is caught only here, because the --captura branch does not
    // look at hayRuta.
    if (opciones.captura && hayRuta)
        return fallo(QStringLiteral("Con --captura la ruta va después de --captura."));
    // Checked after the whole line, so --tema or --tamano may come before --captura. A --version
    // or --ayuda flag does not excuse these errors.
    if (!opciones.captura && (hayTamano || opciones.tema))
        return fallo(QStringLiteral("--tamano y --tema solo se usan con --captura."));
    return {opciones, {}};
}

} // namespace vellisca
