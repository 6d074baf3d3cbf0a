#pragma once

#include "models/busqueda_normativa.h"

#include <QFrame>
#include <QLabel>

#include <vector>

class QPushButton;
class QVBoxLayout;

namespace vellisca {

// One match of a result: its page (and article) and the fragment with the terms marked; a click opens the page.
class EtiquetaCoincidencia : public QLabel {
    Q_OBJECT

public:
    EtiquetaCoincidencia(const CoincidenciaNorma& coincidencia, QWidget* padre = nullptr);
    int pagina() const { return pagina_; }

    // The fragment as rich text: the stored text escaped, each highlight drawn once (overlaps skipped).
    static QString textoRico(const Fragmento& fragmento);

signals:
    void activada(int pagina);

protected:
    void mousePressEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    int pagina_;
};

// A norm found by a search: its title, state and star, where its data came from, and its first matches.
class TarjetaResultadoNorma : public QFrame {
    Q_OBJECT

public:
    static constexpr int coincidenciasVisibles = 4;

    TarjetaResultadoNorma(const ResultadoNorma& resultado, QWidget* padre = nullptr);

    QPushButton* titulo() const { return titulo_; }
    QAbstractButton* estrella() const { return estrella_; }
    QPushButton* alternarMas() const { return mas_; }
    const std::vector<EtiquetaCoincidencia*>& coincidencias() const { return coincidencias_; }
    QString id() const { return id_; }

signals:
    // `pagina` 0 opens the norm itself.
    void abrir(const QString& id, int pagina);
    void alternarFavorita(const QString& id);

private:
    QString id_;
    QPushButton* titulo_;
    QAbstractButton* estrella_;
    QPushButton* mas_ = nullptr;
    std::vector<EtiquetaCoincidencia*> coincidencias_;
    QWidget* extra_ = nullptr;
};

} // namespace vellisca
