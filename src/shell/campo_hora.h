#pragma once

#include <QString>
#include <QTime>
#include <QWidget>

#include <optional>

class QCheckBox;
class QLineEdit;

namespace vellisca {

// A time of day that may be left out: the label is a check box that switches the time on, so "no time" is a state
// of its own instead of a time nobody chose. The time is typed as people write it (10:30, 1030, 9) or stepped
// with the arrow keys; text left that is not a time gives back the time from before the typing.
class CampoHora : public QWidget {
    Q_OBJECT

public:
    explicit CampoHora(const QString& etiqueta, std::optional<QString> hora = std::nullopt, QWidget* padre = nullptr);

    // HH:MM while switched on.
    std::optional<QString> hora() const;
    void setHora(std::optional<QString> hora);
    // The time the field offers when the user switches it on.
    void setPropuesta(const QTime& hora);

    QCheckBox* interruptor() const { return interruptor_; }
    QLineEdit* editor() const { return editor_; }

    static std::optional<QTime> leerHoraEscrita(const QString& texto);

signals:
    // Only on the user's changes.
    void horaCambiada(std::optional<QString> hora);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void alEscribir(const QString& texto);
    void cambiarValor(const QTime& hora);
    void mostrarValor();

    QCheckBox* interruptor_;
    QLineEdit* editor_;
    QTime valor_{8, 0};
    QTime antesDeEscribir_{8, 0};
    bool fijando_ = false;
};

} // namespace vellisca
