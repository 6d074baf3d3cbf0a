#include "shell/campo_fecha.h"

#include "shell/etiqueta_campo.h"
#include "shell/hoja_estilo.h"
#include "shell/iconos.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vellisca {

namespace {

const QString formatoVisible = QStringLiteral("dd/MM/yyyy");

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
    editor_ = new QLineEdit;
    editor_->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    editor_->setAccessibleName(etiqueta);
    editor_->setToolTip(QStringLiteral("Escribe la fecha como dd/mm/aaaa o elígela en el calendario (Alt+↓)."));
    editor_->installEventFilter(this);
    fila->addWidget(editor_, 1);
    abrirCalendario_ = new QToolButton;
    abrirCalendario_->setIcon(icono(QStringLiteral("calendar-days"), Rol::texto2));
    abrirCalendario_->setToolTip(QStringLiteral("Elegir en el calendario"));
    abrirCalendario_->setAccessibleName(QStringLiteral("Elegir en el calendario"));
    fila->addWidget(abrirCalendario_);
    vaciar_ = new QToolButton;
    vaciar_->setIcon(icono(QStringLiteral("x"), Rol::texto3));
    vaciar_->setToolTip(QStringLiteral("Quitar la fecha"));
    vaciar_->setAccessibleName(QStringLiteral("Quitar la fecha"));
    fila->addWidget(vaciar_);
    // Tab goes from the date to the next field; the calendar is one Alt+↓ away, emptying is a Backspace away.
    abrirCalendario_->setFocusPolicy(Qt::NoFocus);
    vaciar_->setFocusPolicy(Qt::NoFocus);
    columna->addLayout(fila);

    connect(editor_, &QLineEdit::textEdited, this, &CampoFecha::alEscribir);
    connect(editor_, &QLineEdit::editingFinished, this, &CampoFecha::alTerminarDeEscribir);
    connect(abrirCalendario_, &QToolButton::clicked, this, &CampoFecha::abrirCalendario);
    connect(vaciar_, &QToolButton::clicked, this, [this] {
        cambiarFecha(std::nullopt);
        mostrarFecha();
    });
    setFecha(fecha);
}

std::optional<QDate> CampoFecha::leerFechaEscrita(const QString& texto)
{
    static const QRegularExpression diaMesAno(QStringLiteral(R"(^\s*(\d{1,2})\s*[/.-]\s*(\d{1,2})\s*[/.-]\s*(\d{4})\s*$)"));
    static const QRegularExpression iso(QStringLiteral(R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})\s*$)"));
    QDate fecha;
    if (const auto m = diaMesAno.match(texto); m.hasMatch())
        fecha = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    else if (const auto m = iso.match(texto); m.hasMatch())
        fecha = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!fecha.isValid())
        return std::nullopt;
    return fecha;
}

void CampoFecha::setFecha(std::optional<QDate> fecha)
{
    cambiarFecha(fecha && fecha->isValid() ? fecha : std::nullopt);
    mostrarFecha();
}

QString CampoFecha::texto() const
{
    return fecha_ ? fecha_->toString(Qt::ISODate) : QString();
}

QCalendarWidget* CampoFecha::calendario()
{
    // Built the first time it is opened: most date fields are typed into or left alone, and a calendar is one of
    // the heavier widgets a form could hold.
    if (calendario_)
        return calendario_;
    // A popup of its own: above everything, closed by Escape or a click elsewhere, with or without a window manager.
    emergente_ = new QFrame(this, Qt::Popup);
    emergente_->setProperty("clase", "calendario-emergente");
    auto* marco = new QVBoxLayout(emergente_);
    marco->setContentsMargins(4, 4, 4, 4);
    calendario_ = new QCalendarWidget;
    calendario_->setFirstDayOfWeek(Qt::Monday); // as the program's calendar, whatever the locale
    calendario_->setGridVisible(false);
    calendario_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    marco->addWidget(calendario_);
    // Room for every week and the full day names in the program's font: the calendar's own estimate is made for
    // the plain style and cuts the last week.
    const QFontMetrics medidas(calendario_->font());
    const int celda = std::max(medidas.horizontalAdvance(QStringLiteral("mié.")), medidas.horizontalAdvance(QStringLiteral("00"))) + 18;
    const int altoFila = medidas.height() + 10;
    calendario_->setMinimumSize(7 * celda + 4, 9 * altoFila + 8); // the month bar, the day names, six weeks
    connect(calendario_, &QCalendarWidget::clicked, this, [this](QDate elegida) {
        emergente_->hide();
        cambiarFecha(elegida);
        mostrarFecha();
        antesDeEscribir_ = fecha_;
        editor_->setFocus(Qt::PopupFocusReason);
    });
    connect(calendario_, &QCalendarWidget::activated, calendario_, &QCalendarWidget::clicked);
    return calendario_;
}

void CampoFecha::abrirCalendario()
{
    QCalendarWidget* calendario = this->calendario();
    const QDate pagina = fecha_.value_or(QDate::currentDate());
    calendario->setSelectedDate(pagina);
    calendario->setCurrentPage(pagina.year(), pagina.month());
    emergente_->adjustSize();
    // Under the field, or above it when the screen ends first; always whole.
    QPoint esquina = editor_->mapToGlobal(QPoint(0, editor_->height() + 2));
    const QSize tamano = emergente_->sizeHint();
    if (const QScreen* pantalla = screen()) {
        const QRect disponible = pantalla->availableGeometry();
        if (esquina.y() + tamano.height() > disponible.bottom())
            esquina.setY(editor_->mapToGlobal(QPoint()).y() - tamano.height() - 2);
        esquina.setX(std::clamp(esquina.x(), disponible.left(), disponible.right() - tamano.width()));
    }
    emergente_->setGeometry(QRect(esquina, tamano));
    emergente_->show();
    calendario->setFocus(Qt::PopupFocusReason);
}

void CampoFecha::alEscribir(const QString& texto)
{
    if (texto.trimmed().isEmpty()) {
        cambiarFecha(std::nullopt);
        return;
    }
    const auto escrita = leerFechaEscrita(texto);
    editor_->setProperty("invalido", !escrita.has_value());
    repulir(editor_);
    if (escrita)
        cambiarFecha(escrita);
}

void CampoFecha::alTerminarDeEscribir()
{
    // Text that is not a date gives the field back the date it had before the typing began, not a date read
    // half-way through it.
    if (!editor_->text().trimmed().isEmpty() && !leerFechaEscrita(editor_->text()))
        cambiarFecha(antesDeEscribir_);
    mostrarFecha();
    antesDeEscribir_ = fecha_;
}

void CampoFecha::cambiarFecha(std::optional<QDate> fecha)
{
    vaciar_->setEnabled(fecha.has_value());
    if (fecha == fecha_)
        return;
    fecha_ = fecha;
    emit fechaCambiada(fecha_);
}

void CampoFecha::mostrarFecha()
{
    const QString texto = fecha_ ? fecha_->toString(formatoVisible) : QString();
    if (editor_->text() != texto)
        editor_->setText(texto);
    if (editor_->property("invalido").toBool()) {
        editor_->setProperty("invalido", false);
        repulir(editor_);
    }
    vaciar_->setEnabled(fecha_.has_value());
}

bool CampoFecha::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == editor_ && evento->type() == QEvent::FocusIn)
        antesDeEscribir_ = fecha_;
    if (objeto == editor_ && evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if ((tecla->key() == Qt::Key_Down && tecla->modifiers() & Qt::AltModifier) || tecla->key() == Qt::Key_F4) {
            abrirCalendario();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

} // namespace vellisca
