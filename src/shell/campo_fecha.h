#pragma once

#include <QDate>
#include <QWidget>

#include <optional>

class QCalendarWidget;
class QFrame;
class QLineEdit;
class QToolButton;

namespace vellisca {

// A date that may be left empty: typed as dd/mm/aaaa or picked on a calendar, and a button that empties it.
// While the typed text is not a date the field keeps its last date; text left unreadable gives back the date
// the field had before the typing.
class CampoFecha : public QWidget {
    Q_OBJECT

public:
    explicit CampoFecha(const QString& etiqueta, std::optional<QDate> fecha = std::nullopt, QWidget* padre = nullptr);

    std::optional<QDate> fecha() const { return fecha_; }
    void setFecha(std::optional<QDate> fecha);
    // YYYY-MM-DD, or empty.
    QString texto() const;

    QLineEdit* editor() const { return editor_; }
    QToolButton* botonCalendario() const { return abrirCalendario_; }
    QCalendarWidget* calendario();
    // Opens the calendar under the field, on the field's month or, when empty, on this month.
    void abrirCalendario();

    // The date a student typed, in the forms people write: d/m/aaaa, d-m-aaaa, d.m.aaaa or aaaa-mm-dd.
    static std::optional<QDate> leerFechaEscrita(const QString& texto);

signals:
    void fechaCambiada(std::optional<QDate> fecha);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void alEscribir(const QString& texto);
    void alTerminarDeEscribir();
    void cambiarFecha(std::optional<QDate> fecha);
    void mostrarFecha();

    std::optional<QDate> fecha_;
    std::optional<QDate> antesDeEscribir_;
    QLineEdit* editor_;
    QToolButton* abrirCalendario_;
    QToolButton* vaciar_;
    QFrame* emergente_ = nullptr;
    QCalendarWidget* calendario_ = nullptr;
};

} // namespace vellisca
