#include "base/json_externo.h"

#include "base/error.h"
#include "base/numeros.h"

namespace vellisca {

using nlohmann::ordered_json;

namespace {

// Builds the document as the library's own reader does, but counts the open containers and gives up at the first
// one too many: a file of a million `[` costs a few bytes of counting instead of a million nested values.
class LectorLimitado {
public:
    explicit LectorLimitado(ordered_json& resultado, int profundidadMaxima)
        : dom_(resultado, false), maxima_(profundidadMaxima)
    {
    }

    bool null() { return dom_.null(); }
    bool boolean(bool valor) { return dom_.boolean(valor); }
    bool number_integer(ordered_json::number_integer_t valor) { return dom_.number_integer(valor); }
    bool number_unsigned(ordered_json::number_unsigned_t valor) { return dom_.number_unsigned(valor); }
    bool number_float(ordered_json::number_float_t valor, const ordered_json::string_t& texto)
    {
        return dom_.number_float(valor, texto);
    }
    bool string(ordered_json::string_t& valor) { return dom_.string(valor); }
    bool binary(ordered_json::binary_t& valor) { return dom_.binary(valor); }
    bool key(ordered_json::string_t& valor) { return dom_.key(valor); }

    bool start_object(std::size_t elementos) { return abrir() && dom_.start_object(elementos); }
    bool end_object()
    {
        --profundidad_;
        return dom_.end_object();
    }
    bool start_array(std::size_t elementos) { return abrir() && dom_.start_array(elementos); }
    bool end_array()
    {
        --profundidad_;
        return dom_.end_array();
    }

    // The caller turns any failure into its own message; the library's text never reaches the user.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    bool abrir() { return ++profundidad_ <= maxima_; }

    nlohmann::detail::json_sax_dom_parser<ordered_json> dom_;
    int profundidad_ = 0;
    const int maxima_;
};

template <typename Leer>
ordered_json leer(Leer&& leerCon, int profundidadMaxima, const QString& mensaje)
{
    ordered_json resultado;
    LectorLimitado lector(resultado, profundidadMaxima);
    bool leido = false;
    try {
        leido = leerCon(lector);
    } catch (const ordered_json::exception&) {
        // Input the reader cannot even start on (an unreadable stream) is as bad as broken text.
    }
    if (!leido)
        throw Error(mensaje);
    return resultado;
}

// Writes how `valor` reads onto `salida`, stopping as soon as the quote is already longer than it will be shown.
void anadirCita(const ordered_json& valor, QString& salida)
{
    if (salida.size() > largoMaximoCita)
        return;
    switch (valor.type()) {
    case ordered_json::value_t::null:
        salida += QStringLiteral("null");
        break;
    case ordered_json::value_t::boolean:
        salida += valor.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
        break;
    case ordered_json::value_t::number_integer:
        salida += QString::number(valor.get<std::int64_t>());
        break;
    case ordered_json::value_t::number_unsigned:
        salida += QString::number(valor.get<std::uint64_t>());
        break;
    case ordered_json::value_t::number_float:
        salida += numeroComoTexto(valor.get<double>());
        break;
    case ordered_json::value_t::string: {
        // Only the start of a long text is decoded: a UTF-8 character takes at most four bytes, and a character
        // cut in two at the end falls beyond what is shown.
        const std::string& texto = valor.get_ref<const std::string&>();
        const std::size_t bytes = std::min(texto.size(), std::size_t(largoMaximoCita + 2) * 4);
        salida += QString::fromUtf8(texto.data(), qsizetype(bytes));
        break;
    }
    case ordered_json::value_t::array: {
        bool primero = true;
        for (const ordered_json& elemento : valor) {
            if (!primero)
                salida += QLatin1Char(',');
            primero = false;
            if (!elemento.is_null())
                anadirCita(elemento, salida);
            if (salida.size() > largoMaximoCita)
                break;
        }
        break;
    }
    default:
        salida += QStringLiteral("[object Object]");
    }
}

} // namespace

ordered_json leerJsonExterno(const QByteArray& bytes, int profundidadMaxima, const QString& mensaje)
{
    return leer(
        [&](LectorLimitado& lector) { return ordered_json::sax_parse(bytes.constBegin(), bytes.constEnd(), &lector); },
        profundidadMaxima, mensaje);
}

ordered_json leerJsonExterno(std::istream& entrada, int profundidadMaxima, const QString& mensaje)
{
    return leer([&](LectorLimitado& lector) { return ordered_json::sax_parse(entrada, &lector); }, profundidadMaxima,
                mensaje);
}

QString citarValorJson(const ordered_json* valor)
{
    if (!valor)
        return QStringLiteral("undefined");
    QString cita;
    anadirCita(*valor, cita);
    return recortarCita(cita);
}

QString recortarCita(const QString& texto)
{
    if (texto.size() <= largoMaximoCita)
        return texto;
    // A surrogate pair is never split: the cut goes before it.
    const qsizetype largo = texto.at(largoMaximoCita - 1).isHighSurrogate() ? largoMaximoCita - 1 : largoMaximoCita;
    return texto.left(largo) + QChar(0x2026);
}

} // namespace vellisca
