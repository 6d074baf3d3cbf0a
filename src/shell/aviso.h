#pragma once

#include <QFrame>

class QLabel;
class QVBoxLayout;

namespace vellisca {

enum class TipoAviso { info, ok, advertencia, error };

// A notice inside a screen, coloured and iconed by its kind; the error kind is announced as an alert.
class Aviso : public QFrame {
    Q_OBJECT

public:
    Aviso(TipoAviso tipo, const QString& texto, QWidget* padre = nullptr);

    static QString nombreIcono(TipoAviso tipo);
    static QString nombreTipo(TipoAviso tipo);

    TipoAviso tipo() const { return tipo_; }
    void setTexto(const QString& texto);
    // The text is plain by default; a notice of the program's own may use markup.
    void setFormatoTexto(Qt::TextFormat formato);
    // Further content under the text (a path, a button…).
    QVBoxLayout* contenido() const { return contenido_; }

private:
    TipoAviso tipo_;
    QLabel* texto_;
    QVBoxLayout* contenido_;
};

} // namespace vellisca
