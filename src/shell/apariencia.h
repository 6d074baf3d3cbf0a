#pragma once

#include "base/tema.h"

#include <QFont>
#include <QObject>

#include <optional>

class QWidget;

namespace vellisca {

// The theme and interface size in force for the whole window: one palette and one generated style sheet,
// rebuilt at every change so that every open screen restyles at once.
class Apariencia : public QObject {
    Q_OBJECT

public:
    static Apariencia& instancia();

    NombreTema tema() const { return tema_; }
    TamanoInterfaz tamano() const { return tamano_; }
    double fuenteRaiz() const { return fuenteRaiz_; }
    QColor color(Rol rol) const { return colorRol(tema_, rol); }

    // Pixels for a size given in root-font units.
    int rem(double unidades) const;

    void aplicar(NombreTema tema, TamanoInterfaz tamano);

    // While the window is being built and drawn for the first time the style sheet waits: the frame draws itself,
    // and the sheet is applied once, to the finished tree, right after the first frame. Fonts and colours apply
    // at once.
    void retenerHoja();
    void soltarHoja();
    // The window width decides the root font size of the normal and large sizes.
    void ajustarAnchoVentana(int ancho);

    // Theme and size follow the settings from now on, live; a forced theme (captures) wins over the setting.
    static void seguirAjustes(std::optional<NombreTema> temaForzado = std::nullopt);

    // Montserrat for titles, from the program's own files; called once at start.
    static void cargarFuentes();
    static QFont fuenteTitulo(int pixeles, int peso = 700);
    static QFont fuenteMonoespaciada(int pixeles);

signals:
    void cambiada();

private:
    Apariencia() = default;
    void reconstruir();

    NombreTema tema_ = NombreTema::claro;
    TamanoInterfaz tamano_ = TamanoInterfaz::normal;
    int anchoVentana_ = 0;
    double fuenteRaiz_ = fuenteRaizInicial;
    bool aplicada_ = false;
    bool hojaRetenida_ = false;
    bool hojaPendiente_ = false;
};

} // namespace vellisca
