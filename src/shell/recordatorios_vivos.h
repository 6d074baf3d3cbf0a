#pragma once

#include "models/recordatorio.h"

#include <QObject>

#include <vector>

namespace vellisca {

// The reminders of the next three days, shared by the home screen and the mascot. They are read off the window's
// thread at first use, after every route change and whenever the window comes back to the front; a read that
// fails keeps the previous list. Screens listen to `cambiados`.
class RecordatoriosVivos : public QObject {
    Q_OBJECT

public:
    static constexpr int horizonteDias = 3;

    static RecordatoriosVivos& instancia();

    const std::vector<Recordatorio>& lista() const { return lista_; }
    // Whether a first read has arrived.
    bool leidos() const { return leidos_; }
    // How many reads have finished, so a caller can wait for the one after its change.
    int lecturas() const { return lecturas_; }
    bool leyendo() const { return leyendo_; }
    // Starts a read now; reads asked for while one runs are folded into one more.
    void actualizar();

signals:
    void cambiados();

private:
    RecordatoriosVivos();
    void recibir(std::vector<Recordatorio> lista, bool correcto);

    std::vector<Recordatorio> lista_;
    bool leidos_ = false;
    bool leyendo_ = false;
    bool pendiente_ = false;
    int lecturas_ = 0;
};

// The reminders a screen shows: the live list when enabled, none otherwise.
std::vector<Recordatorio> usarRecordatorios(bool habilitados);

} // namespace vellisca
