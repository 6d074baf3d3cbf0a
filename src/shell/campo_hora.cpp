/*
 * A time of day behind a check box: valor_ always holds a time (08:00 at first) and is kept while
 * switched off, but hora reports it only while switched on. fijando_ is raised during setHora so
 * its changes emit no horaCambiada. antesDeEscribir_ is the time to fall back on when typed text
 * ends unreadable; it is taken on focus in, after each arrow step and after each finished edit.
 */
#include "shell/campo_hora.h"

#include "shell/hoja_estilo.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace vellisca {

namespace {

const QString formato = QStringLiteral("HH:mm");
constexpr int pasoMinutos = 15;

} // namespace

CampoHora::CampoHora(const QString& etiqueta, std::optional<QString> hora, QWidget* padre) : QWidget(padre)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(4);
    interruptor_ = new QCheckBox(etiqueta);
    interruptor_->setProperty("clase", "etiqueta-campo");
    columna->addWidget(interruptor_);
    editor_ = new QLineEdit;
    editor_->setPlaceholderText(QStringLiteral("hh:mm"));
    editor_->setAccessibleName(etiqueta);
    editor_->setToolTip(QStringLiteral("Escribe la hora como 10:30 (24 horas); ↑ y ↓ la mueven de 15 en 15 minutos."));
    editor_->installEventFilter(this);
    columna->addWidget(editor_);
    setHora(std::move(hora));

    // While setHora runs, fijando_ is set, so its setChecked does not emit.
    connect(interruptor_, &QCheckBox::toggled, this, [this](bool activa) {
        editor_->setEnabled(activa);
        if (!fijando_)
            emit horaCambiada(this->hora());
    });
    connect(editor_, &QLineEdit::textEdited, this, &CampoHora::alEscribir);
    // Empty text is not a time either, so clearing the editor and leaving it brings back the
    // earlier time; switching the time off is done with the check box.
    connect(editor_, &QLineEdit::editingFinished, this, [this] {
        // Text that is not a time gives back the time from before the typing, not one read half-way through it.
        if (!leerHoraEscrita(editor_->text()))
            cambiarValor(antesDeEscribir_);
        mostrarValor();
        antesDeEscribir_ = valor_;
    });
}

// Text matching neither pattern leaves horas at -1, which QTime rejects.
std::optional<QTime> CampoHora::leerHoraEscrita(const QString& texto)
{
    // "10:30", "10.30", "10h30", "9:05"; digits alone: "9" is 09:00, "930" is 09:30, "1030" is 10:30.
    static const QRegularExpression conSeparador(QStringLiteral(R"(^\s*(\d{1,2})\s*[:.hH]\s*(\d{2})\s*$)"));
    static const QRegularExpression soloCifras(QStringLiteral(R"(^\s*(\d{1,4})\s*$)"));
    int horas = -1;
    int minutos = 0;
    if (const auto m = conSeparador.match(texto); m.hasMatch()) {
        horas = m.captured(1).toInt();
        minutos = m.captured(2).toInt();
    } else if (const auto m = soloCifras.match(texto); m.hasMatch()) {
        const QString cifras = m.captured(1);
        // With three or four digits the last two are minutes: "930" gives 9 and 30, 09:30; "1075"
        // gives 10 and 75, invalid, so nullopt.
        horas = cifras.size() <= 2 ? cifras.toInt() : cifras.left(cifras.size() - 2).toInt();
        minutos = cifras.size() <= 2 ? 0 : cifras.right(2).toInt();
    }
    const QTime hora(horas, minutos);
    if (!hora.isValid())
        return std::nullopt;
    return hora;
}

std::optional<QString> CampoHora::hora() const
{
    // Switched off, nothing is reported even though valor_ still holds a time.
    if (!interruptor_->isChecked())
        return std::nullopt;
    return valor_.toString(formato);
}

// An absent or unreadable time keeps the previous valor_ and switches the field off. The editor is
// enabled here too because toggled does not fire when the check state is already what is set.
void CampoHora::setHora(std::optional<QString> hora)
{
    fijando_ = true;
    const QTime leida = hora ? QTime::fromString(*hora, formato) : QTime();
    if (leida.isValid())
        valor_ = leida;
    antesDeEscribir_ = valor_;
    mostrarValor();
    interruptor_->setChecked(leida.isValid());
    editor_->setEnabled(leida.isValid());
    fijando_ = false;
}

// Only while switched off, so a time the user switched on is never replaced; nothing is emitted.
void CampoHora::setPropuesta(const QTime& hora)
{
    if (interruptor_->isChecked() || !hora.isValid())
        return;
    valor_ = hora;
    antesDeEscribir_ = hora;
    mostrarValor();
}

// Unreadable text marks the editor but leaves valor_ as it was.
void CampoHora::alEscribir(const QString& texto)
{
    const auto escrita = leerHoraEscrita(texto);
    editor_->setProperty("invalido", !escrita.has_value());
    repulir(editor_);
    if (escrita)
        cambiarValor(*escrita);
}

// Emits only while switched on and not inside setHora; an equal time emits nothing.
void CampoHora::cambiarValor(const QTime& hora)
{
    if (hora == valor_)
        return;
    valor_ = hora;
    if (!fijando_ && interruptor_->isChecked())
        emit horaCambiada(this->hora());
}

void CampoHora::mostrarValor()
{
    const QString texto = valor_.toString(formato);
    if (editor_->text() != texto)
        editor_->setText(texto);
    if (editor_->property("invalido").toBool()) {
        editor_->setProperty("invalido", false);
        repulir(editor_);
    }
}

bool CampoHora::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == editor_ && evento->type() == QEvent::FocusIn)
        antesDeEscribir_ = valor_;
    if (objeto == editor_ && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Up || tecla == Qt::Key_Down) {
            // To the next quarter of an hour, within the day.
            const int minutos = valor_.hour() * 60 + valor_.minute();
            // Up from 10:07 (607): 607 / 15 = 40, plus one, is 615, 10:15. Down from 10:07: (607 +
            // 14) / 15 = 41, less one, is 600, 10:00; down from 10:00 gives 39 × 15 = 585, 09:45.
            const int siguiente = tecla == Qt::Key_Up ? (minutos / pasoMinutos + 1) * pasoMinutos
                                                      : ((minutos + pasoMinutos - 1) / pasoMinutos - 1) * pasoMinutos;
            // Up from 23:45 gives 1440 and down from 00:00 gives -15; both are dropped, and the
            // key is still consumed.
            if (siguiente >= 0 && siguiente < 24 * 60) {
                cambiarValor(QTime(siguiente / 60, siguiente % 60));
                antesDeEscribir_ = valor_;
                mostrarValor();
            }
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

} // namespace vellisca
