#pragma once

#include <QWidget>

class QPushButton;

namespace vellisca {

// The badge tone of a resource kind: free in the ok tone, premium in the brand tone, courses neutral.
const char* tonoInsigniaRecurso(const QString& tipo);

// The maker's online resource groups, one card each: title, kind badge, what it holds and a row per link with
// its "Abrir" button.
class GruposRecursos : public QWidget {
    Q_OBJECT

public:
    explicit GruposRecursos(QWidget* padre = nullptr);

    // The "Abrir" buttons, in order.
    const QList<QPushButton*>& botones() const { return botones_; }

private:
    QList<QPushButton*> botones_;
};

} // namespace vellisca
