#pragma once

#include "shell/dialogo.h"

#include <optional>

class QPushButton;

namespace vellisca {

class CampoNumero;

// Which page of a PDF of several pages to take: "Página (1 a {n})", accepted only for a whole number in range.
class DialogoPaginaPdf : public Dialogo {
    Q_OBJECT

public:
    DialogoPaginaPdf(const QString& titulo, const QString& accion, int paginas, QWidget* ventana);

    CampoNumero* campo() const { return campo_; }
    QPushButton* aceptar() const { return aceptar_; }
    std::optional<int> elegida() const { return elegida_; }

private:
    std::optional<int> leida() const;
    void enviar();

    int paginas_;
    CampoNumero* campo_;
    QPushButton* aceptar_;
    std::optional<int> elegida_;
};

// Opens the dialog over the window of `padre` and waits for it; nothing when it is cancelled.
std::optional<int> preguntarPaginaPdf(QWidget* padre, const QString& titulo, const QString& accion, int paginas);

// The two uses: a page to trace over in a drawing, a page to annotate.
std::optional<int> preguntarPaginaReferencia(QWidget* padre, int paginas);
std::optional<int> preguntarPaginaAnotar(QWidget* padre, int paginas);

} // namespace vellisca
