#pragma once

#include <QWidget>

class QComboBox;
class QPushButton;
class QTableWidget;

namespace vellisca {

class EnlaceProyecto;

// The annotated plans linked to the project: link one more, open or unlink each.
class PestanaPlanos : public QWidget {
    Q_OBJECT

public:
    explicit PestanaPlanos(EnlaceProyecto* enlace, QWidget* padre = nullptr);

    void reconstruir();
    void vincular();
    void desvincular(const QString& id);

    QComboBox* selector() const { return selector_; }
    QTableWidget* tabla() const { return tabla_; }

private:
    EnlaceProyecto* enlace_;
    QComboBox* selector_;
    QPushButton* vincular_;
    QWidget* vacio_;
    QTableWidget* tabla_;
};

} // namespace vellisca
