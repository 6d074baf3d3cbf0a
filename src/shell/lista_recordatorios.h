#pragma once

#include "models/recordatorio.h"

#include <QWidget>

#include <functional>

namespace vellisca {

// Reminders as rows: a bell (red when overdue), the sentence and "Ver", which opens what it is about.
class ListaRecordatorios : public QWidget {
    Q_OBJECT

public:
    ListaRecordatorios(const std::vector<Recordatorio>& recordatorios, std::function<void()> alElegir = {},
                       QWidget* padre = nullptr);
};

} // namespace vellisca
