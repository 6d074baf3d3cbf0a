#include "shell/campo_fecha.h"

#include "shell/iconos.h"
#include "shell/etiqueta_campo.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace vellisca {

namespace {

// The editor's lowest date stands for "no date"; it shows as a dash.
const QDate sinFecha(1900, 1, 1);

} // namespace

CampoFecha::CampoFecha(const QString& etiqueta, std::optional<QDate> fecha, QWidget* padre) : QWidget(padre)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(4);
    if (!etiqueta.isEmpty())
        columna->addWidget(etiquetaCampo(etiqueta));
    auto* fila = new QHBoxLayout;
    fila->setSpacing(4);
    editor_ = new QDateEdit;
    editor_->setCalendarPopup(true);
    editor_->calendarWidget()->setFirstDayOfWeek(Qt::Monday); // as the program's calendar, whatever the locale
    editor_->calendarWidget()->installEventFilter(this);
    editor_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    editor_->setMinimumDate(sinFecha);
    editor_->setSpecialValueText(QStringLiteral("—"));
    editor_->setAccessibleName(etiqueta);
    fila->addWidget(editor_, 1);
    vaciar_ = new QToolButton;
    vaciar_->setIcon(icono(QStringLiteral("x"), Rol::texto3));
    vaciar_->setToolTip(QStringLiteral("Quitar la fecha"));
    vaciar_->setAccessibleName(QStringLiteral("Quitar la fecha"));
    fila->addWidget(vaciar_);
    columna->addLayout(fila);
    setFecha(fecha);

    connect(editor_, &QDateEdit::dateChanged, this, [this] {
        vaciar_->setEnabled(this->fecha().has_value());
        emit fechaCambiada(this->fecha());
    });
    connect(vaciar_, &QToolButton::clicked, this, [this] { setFecha(std::nullopt); });
}

bool CampoFecha::eventFilter(QObject* objeto, QEvent* evento)
{
    // An empty field would open its calendar on the placeholder date of 1900: show this month instead.
    if (evento->type() == QEvent::Show && objeto == editor_->calendarWidget() && !fecha()) {
        const QDate hoy = QDate::currentDate();
        editor_->calendarWidget()->setCurrentPage(hoy.year(), hoy.month());
    }
    return QWidget::eventFilter(objeto, evento);
}

std::optional<QDate> CampoFecha::fecha() const
{
    const QDate valor = editor_->date();
    return valor == sinFecha ? std::nullopt : std::optional(valor);
}

void CampoFecha::setFecha(std::optional<QDate> fecha)
{
    editor_->setDate(fecha && fecha->isValid() ? *fecha : sinFecha);
    vaciar_->setEnabled(this->fecha().has_value());
}

QString CampoFecha::texto() const
{
    const auto valor = fecha();
    return valor ? valor->toString(Qt::ISODate) : QString();
}

} // namespace vellisca
