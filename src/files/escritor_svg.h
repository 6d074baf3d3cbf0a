#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace vellisca {

// Builds SVG text element by element. Every attribute value and every text is escaped here, so callers can pass
// user text (names, labels) as it is.
class EscritorSvg {
public:
    using Atributos = std::vector<std::pair<QString, QString>>;

    // Opens the root element with the standard namespace and the given attributes (width, height, viewBox…).
    explicit EscritorSvg(const Atributos& atributosRaiz);

    // An element without content: <rect …/>.
    void vacio(const QString& nombre, const Atributos& atributos);
    // An element holding only text: <text …>texto</text>.
    void conTexto(const QString& nombre, const Atributos& atributos, const QString& texto);
    // A group or any element holding others; close it with cerrar().
    void abrir(const QString& nombre, const Atributos& atributos = {});
    void cerrar();

    // The document so far with every open element closed.
    QString texto() const;

    // Character data and attribute values: & < > " ' become entities; characters XML 1.0 cannot carry are dropped.
    static QString escapar(const QString& texto);
    // Numbers as attribute values: the shortest text that reads back as the same number (2, 19.3333333333, 0.25).
    static QString numero(double valor);

private:
    void etiqueta(const QString& nombre, const Atributos& atributos);

    QString cuerpo_;
    std::vector<QString> abiertos_;
};

} // namespace vellisca
