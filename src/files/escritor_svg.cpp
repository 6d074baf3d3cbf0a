/*
 * Builds SVG as one growing string. Every element starts in etiqueta, which writes the name and
 * the escaped attributes; vacio, conTexto or abrir then finish the tag. abrir pushes the name onto
 * abiertos_ and cerrar pops it, so closing tags always match in reverse order. The root opened by
 * the constructor stays at the bottom of that stack, and texto closes whatever is still open
 * without changing the writer.
 */
#include "files/escritor_svg.h"

#include "base/numeros.h"

#include <cassert>

namespace vellisca {

using namespace Qt::StringLiterals;

namespace {

// Element and attribute names come from the program, never from the user.
[[maybe_unused]] bool nombreValido(const QString& nombre)
{
    // Used only inside assert, so [[maybe_unused]] keeps it from warning when NDEBUG removes those
    // checks.
    if (nombre.isEmpty())
        return false;
    for (const QChar c : nombre)
        if (!(c.isLetterOrNumber() || c == u'-' || c == u':' || c == u'_'))
            return false;
    return true;
}

bool caracterXml(char32_t c)
{
    // The characters XML 1.0 allows. Surrogate halves, U+FFFE, U+FFFF and control characters other
    // than tab, line feed and carriage return fall outside, and escapar drops them.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

EscritorSvg::EscritorSvg(const Atributos& atributosRaiz)
{
    // The namespace is written first, before any attribute the caller gives for the root.
    Atributos raiz{{u"xmlns"_s, u"http://www.w3.org/2000/svg"_s}};
    raiz.insert(raiz.end(), atributosRaiz.begin(), atributosRaiz.end());
    abrir(u"svg"_s, raiz);
}

QString EscritorSvg::escapar(const QString& texto)
{
    QString resultado;
    resultado.reserve(texto.size());
    // Going through UCS-4 joins surrogate pairs, so a character above U+FFFF is checked as one
    // code point and kept whole.
    for (const char32_t c : texto.toUcs4()) {
        switch (c) {
        case U'&': resultado += u"&amp;"_s; break;
        case U'<': resultado += u"&lt;"_s; break;
        case U'>': resultado += u"&gt;"_s; break;
        case U'"': resultado += u"&quot;"_s; break;
        case U'\'': resultado += u"&apos;"_s; break;
        default:
            if (caracterXml(c))
                resultado += QString::fromUcs4(&c, 1);
        }
    }
    return resultado;
}

QString EscritorSvg::numero(double valor)
{
    return numeroComoTexto(valor);
}

void EscritorSvg::etiqueta(const QString& nombre, const Atributos& atributos)
{
    assert(nombreValido(nombre));
    cuerpo_ += u'<' + nombre;
    for (const auto& [clave, valor] : atributos) {
        assert(nombreValido(clave));
        cuerpo_ += u' ' + clave + u"=\""_s + escapar(valor) + u'"';
    }
}

void EscritorSvg::vacio(const QString& nombre, const Atributos& atributos)
{
    etiqueta(nombre, atributos);
    cuerpo_ += u"/>"_s;
}

void EscritorSvg::conTexto(const QString& nombre, const Atributos& atributos, const QString& texto)
{
    etiqueta(nombre, atributos);
    cuerpo_ += u'>' + escapar(texto) + u"</"_s + nombre + u'>';
}

void EscritorSvg::abrir(const QString& nombre, const Atributos& atributos)
{
    etiqueta(nombre, atributos);
    cuerpo_ += u'>';
    abiertos_.push_back(nombre);
}

void EscritorSvg::cerrar()
{
    // The root sits at the bottom of abiertos_, so a size of 1 means only the root is open.
    assert(abiertos_.size() > 1); // the root closes only in texto()
    cuerpo_ += u"</"_s + abiertos_.back() + u'>';
    abiertos_.pop_back();
}

QString EscritorSvg::texto() const
{
    // Works on a copy of cuerpo_, so the document can be taken midway and writing can go on
    // afterwards.
    QString resultado = cuerpo_;
    for (auto it = abiertos_.rbegin(); it != abiertos_.rend(); ++it)
        resultado += u"</"_s + *it + u'>';
    return resultado;
}

} // namespace vellisca
