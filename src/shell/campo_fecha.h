#pragma once

#include <QDate>
#include <QWidget>

#include <optional>

class QDateEdit;
class QToolButton;

namespace vellisca {

// A date that may be left empty: a date editor with a calendar, and a button that empties it.
class CampoFecha : public QWidget {
    Q_OBJECT

public:
    explicit CampoFecha(const QString& etiqueta, std::optional<QDate> fecha = std::nullopt, QWidget* padre = nullptr);

    std::optional<QDate> fecha() const;
    void setFecha(std::optional<QDate> fecha);
    // YYYY-MM-DD, or empty.
    QString texto() const;
    QDateEdit* editor() const { return editor_; }

signals:
    void fechaCambiada(std::optional<QDate> fecha);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QDateEdit* editor_;
    QToolButton* vaciar_;
};

} // namespace vellisca
