#pragma once

#include "base/busqueda.h"

#include <QFrame>
#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <vector>

class QTimer;
class QVBoxLayout;

namespace vellisca {

class ListaResultados;

// The global search box: modules and tools as the user types, then the stored documents that match.
class Buscador : public QLineEdit {
    Q_OBJECT

public:
    enum class Tamano { barraSuperior, grande };

    using FuenteDocumentos = std::function<std::vector<ResultadoBusqueda>(const QString& consulta)>;
    // Where every search box takes its document results from.
    static void setFuenteDocumentos(FuenteDocumentos fuente);

    explicit Buscador(Tamano tamano, QWidget* padre = nullptr);
    ~Buscador() override;

    const std::vector<ResultadoBusqueda>& resultados() const { return resultados_; }
    int seleccionado() const { return seleccionado_; }
    bool listaAbierta() const;
    QWidget* lista() const;

    void seleccionar(int indice);
    void abrir(int indice);

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void alCambiarTexto(const QString& texto);
    void actualizarLista();
    void cerrarLista();
    void salir();

    std::vector<ResultadoBusqueda> resultados_;
    int seleccionado_ = 0;
    bool abierto_ = false;
    QPointer<ListaResultados> lista_;
    QTimer* cierre_;
};

} // namespace vellisca
