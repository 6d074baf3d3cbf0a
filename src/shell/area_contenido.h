#pragma once

#include "base/ruta.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <deque>
#include <functional>
#include <optional>

class QScrollArea;
class QStackedLayout;

namespace vellisca {

class PantallaModulo;
struct Modulo;

// Where the current module's screen lives: it is created when the module is first entered, kept while only the
// sub-screen or id change, kept hidden when another module is shown (the last few, for a fast return, brought up
// to date from what changed meanwhile), and guarded so that a failing screen shows an error notice instead of
// taking the window down.
class AreaContenido : public QWidget {
    Q_OBJECT

public:
    // Builds a module's screen inside `padre`, the place it will be shown in (a screen built elsewhere is moved
    // there, which restyles all its widgets once more).
    using Fabrica = std::function<PantallaModulo*(const QString& moduloId, QWidget* padre)>;
    // Hidden screens kept for a return, beside the one shown.
    static constexpr std::size_t maximoGuardadas = 6;

    // The factory gives each module's screen: the window passes the program's own, tests may pass theirs.
    explicit AreaContenido(Fabrica fabrica, QWidget* padre = nullptr);

    void mostrarRuta(const Ruta& ruta);
    PantallaModulo* pantalla() const { return pantalla_; }
    const QString& moduloActual() const { return modulo_; }
    // The guard's message while a screen has failed, empty otherwise.
    QString error() const { return error_; }
    // Asks the current screen whether it may be left.
    bool puedeSalir() const;
    // Asks the current screen whether the route may move within its module.
    bool puedeMoverse(const Ruta& destino) const;

    // At start the window draws its frame first, with "Cargando…" here, and builds the screen right after.
    void esperarPrimerCuadro() { diferir_ = true; }
    void mostrarPendiente();

    // The scrolling area of the shown screen; none for a screen that scrolls by itself.
    QScrollArea* desplazable() const;

    // The modules whose screens are kept hidden, the most recent first.
    QStringList modulosGuardados() const;
    // Frees every kept screen: the next visit of each builds it again.
    void soltarGuardadas();

private:
    struct PantallaGuardada {
        QString modulo;
        QPointer<QWidget> contenedor;
        QPointer<PantallaModulo> pantalla;
        const void* almacen = nullptr; // the store it was built from
        QSet<QString> cambios;         // collections changed while it was hidden
        QString sub;                   // the route it last showed
        QString id;
    };

    bool volverAGuardada(const Ruta& ruta);
    void retirarActual();
    void poner(QWidget* contenedor);
    void anotarCambio(const QString& coleccion);
    void crearPantalla(const Ruta& ruta);
    void mostrarError(const QString& mensaje);
    static QWidget* crearPendiente(const Modulo& modulo);
    void reintentar();
    QWidget* prepararSitio(bool completo);
    void ocupar(QWidget* sitio, QWidget* widget, PantallaModulo* pantalla = nullptr);
    void colocar(QWidget* widget, bool completo);

    Fabrica fabrica_;
    QStackedLayout* pila_;
    QWidget* actual_ = nullptr;
    std::optional<PantallaGuardada> enUso_;
    std::deque<PantallaGuardada> guardadas_;
    PantallaModulo* pantalla_ = nullptr;
    QString modulo_;
    Ruta ruta_;
    QString error_;
    bool diferir_ = false;
    bool pendiente_ = false;
};

} // namespace vellisca
