#pragma once

#include <QString>
#include <QTime>
#include <QWidget>

#include <optional>

class QCheckBox;
class QTimeEdit;

namespace vellisca {

// A time of day that may be left out: the label is a check box that switches the time editor on, so "no time" is a
// state of its own instead of a time nobody chose.
class CampoHora : public QWidget {
    Q_OBJECT

public:
    explicit CampoHora(const QString& etiqueta, std::optional<QString> hora = std::nullopt, QWidget* padre = nullptr);

    // HH:MM while switched on.
    std::optional<QString> hora() const;
    void setHora(std::optional<QString> hora);
    // The time the editor offers when the user switches it on.
    void setPropuesta(const QTime& hora);

    QCheckBox* interruptor() const { return interruptor_; }
    QTimeEdit* editor() const { return editor_; }

signals:
    // Only on the user's changes.
    void horaCambiada(std::optional<QString> hora);

private:
    QCheckBox* interruptor_;
    QTimeEdit* editor_;
    bool fijando_ = false;
};

} // namespace vellisca
