#pragma once

#include <QWidget>

class QComboBox;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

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

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    // The table when it fits the tab's width; otherwise one block per plan with the same facts, one under another.
    void elegirForma();

    EnlaceProyecto* enlace_;
    QComboBox* selector_;
    QPushButton* vincular_;
    QWidget* vacio_;
    QTableWidget* tabla_;
    QWidget* bloques_;
    QVBoxLayout* listaBloques_;
    bool hayPlanos_ = false;
};

} // namespace vellisca
