#pragma once

#include "shell/boton_icono.h"

#include <QStaticText>

namespace vellisca {

// One sidebar entry: an icon and, while the sidebar is expanded, its title. It paints itself: the sidebar holds
// many of them and the window's first frame waits for all, so they skip the general style machinery.
class EntradaLateral : public BotonIcono {
    Q_OBJECT

public:
    explicit EntradaLateral(const QString& icono, const QString& titulo, QWidget* padre = nullptr);

    void setTitulo(const QString& titulo);
    // The open module's entry: highlighted, with a heavier icon.
    void setActiva(bool activa);
    bool activa() const { return activa_; }
    // Folded, only the icon shows, centred, and the title becomes the tooltip.
    void setPlegada(bool plegada);
    // Less space above and below the title, for a window too short for every entry at full height.
    void setCompacta(bool compacta);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QFont fuenteTitulo() const;
    // The title laid out once for the room it has, shortened with "…" when it does not fit.
    const QStaticText& tituloPara(int ancho);
    void actualizarAyuda();

    QString titulo_;
    bool activa_ = false;
    bool compacta_ = false;
    bool recortado_ = false;
    bool plegada_ = false;
    QStaticText tituloPreparado_;
    int anchoPreparado_ = -1;
};

} // namespace vellisca
