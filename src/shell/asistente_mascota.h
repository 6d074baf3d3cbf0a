#pragma once

#include "models/recordatorio.h"

#include <QWidget>

class QAbstractButton;
class QFrame;
class QLabel;
class QPushButton;
class QShortcut;

namespace vellisca {

class BotonMascota;

// The mascot in the lower right corner of the module screens: a round button with a counter of near reminders,
// a balloon with the urgent ones while its panel is closed, and the panel of tips and reminders it opens.
// It lies over the content area it watches and follows its size.
class AsistenteMascota : public QWidget {
    Q_OBJECT

public:
    static constexpr int margenInferior = 18;
    static constexpr int margenDerecho = 20;
    static constexpr int ladoBoton = 66;
    static constexpr int anchoPanel = 470;
    static constexpr int maximoRecordatoriosPanel = 4;

    explicit AsistenteMascota(QWidget* area, QWidget* padre);

    // The screen now shown; `conAsistente` is false on the home, the help and full-area screens.
    void setModulo(const QString& modulo, bool conAsistente);

    void abrirPanel();
    void cerrarPanel();
    bool panelAbierto() const;

    // What is on screen, for tests and the frame.
    const std::vector<Recordatorio>& recordatorios() const { return recordatorios_; }
    int urgentes() const;
    bool globoVisible() const;
    QString textoGlobo() const;
    int contador() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void aplicar();
    void recolocar();
    void anclar();
    void construirPanel();
    void actualizarGlobo();

    QWidget* area_;
    QString modulo_;
    bool conAsistente_ = false;
    bool globoCerrado_ = false;
    std::vector<Recordatorio> recordatorios_;
    BotonMascota* boton_;
    QFrame* globo_;
    QLabel* textoGlobo_;
    QFrame* panel_ = nullptr;
    QShortcut* escape_;
};

} // namespace vellisca
