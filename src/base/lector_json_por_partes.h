#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QIODevice;

namespace vellisca {

// Reads JSON from a device one value at a time, so that a file far bigger than memory can be walked: a string is
// handed out in pieces as it is read, and a value nobody needs is checked and dropped as it passes. The text is
// held to the same rules as the library's own parser (strict grammar, well-formed UTF-8, no lone surrogates, only
// finite numbers, nothing after the value), and nesting stops at the first level past `profundidadMaxima` (a
// scalar is level 0, `[]` level 1). Any fault throws Error(mensaje).
class LectorJsonPorPartes {
public:
    enum class Tipo { objeto, lista, texto, otro };

    // `avance` (optional) hears how many bytes have been read so far, after each read from the device.
    LectorJsonPorPartes(QIODevice& origen, int profundidadMaxima, const QString& mensaje,
                        std::function<void(qint64 leidos)> avance = {});

    // The kind of the next value, without reading it.
    Tipo siguiente();

    // Enters the object that comes next; then siguienteClave gives its keys one by one, and false once it is closed.
    void entrarEnObjeto();
    bool siguienteClave(std::string& clave);

    // The string that comes next, unescaped, in pieces (each valid only during the call).
    void leerTexto(const std::function<void(std::string_view trozo)>& trozo);
    // The text of the next value exactly as it stands, once checked: for the small parts a caller keeps.
    QByteArray leerValor();
    // Checks the next value and keeps nothing of it.
    void saltarValor();

    // After the last value: nothing but white space may follow.
    void terminar();

    [[noreturn]] void fallar() const;

private:
    bool rellenar();
    int mirar();
    void saltarEspacios();
    void esperar(char c);
    void recorrerValor();
    void recorrerTexto(const std::function<void(std::string_view)>* trozo);
    void recorrerNumero();
    void recorrerLiteral();
    unsigned leerHex4();
    void abrir();

    QIODevice& origen_;
    const int maxima_;
    const QString mensaje_;
    std::function<void(qint64)> avance_;
    std::vector<char> memoria_;
    size_t pos_ = 0;
    size_t fin_ = 0;
    bool agotado_ = false;
    qint64 leidos_ = 0;
    int profundidad_ = 0;
    std::vector<bool> primeros_; // per open object: no member read yet
    QByteArray* captura_ = nullptr;
    size_t inicioCaptura_ = 0;
};

} // namespace vellisca
