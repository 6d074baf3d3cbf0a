/*
 * Keeps one shared router whose history is a list of fragments with an index on the current one.
 * Every move passes the guardian first; fijar then stores the fragment, parses it into the route
 * and signals the change.
 */
#include "base/enrutador.h"

namespace vellisca {

Enrutador& Enrutador::instancia()
{
    static Enrutador* unico = new Enrutador;
    return *unico;
}

void Enrutador::irA(const QString& modulo, const QString& sub, const QString& id)
{
    irAFragmento(formatearRuta(modulo, sub, id));
}

void Enrutador::irAFragmento(const QString& fragmento)
{
    if (fragmento == fragmento_ || !permitido(fragmento))
        return;
    // A new destination drops any forward entries past the current one, as a browser does.
    historial_ = historial_.mid(0, indice_ + 1);
    historial_.append(fragmento);
    indice_ = static_cast<int>(historial_.size()) - 1;
    fijar(fragmento);
}

void Enrutador::atras()
{
    if (!puedeAtras() || !permitido(historial_[indice_ - 1]))
        return;
    --indice_;
    fijar(historial_[indice_]);
}

void Enrutador::adelante()
{
    if (!puedeAdelante() || !permitido(historial_[indice_ + 1]))
        return;
    ++indice_;
    fijar(historial_[indice_]);
}

// Starting over skips both the guardian and the same-fragment check, so it always signals.
void Enrutador::reiniciar(const QString& fragmento)
{
    historial_ = QStringList{fragmento};
    indice_ = 0;
    fijar(fragmento);
}

bool Enrutador::permitido(const QString& fragmento) const
{
    return !guardian_ || guardian_(leerRuta(fragmento));
}

void Enrutador::fijar(const QString& fragmento)
{
    fragmento_ = fragmento;
    ruta_ = leerRuta(fragmento);
    emit rutaCambiada(ruta_);
}

} // namespace vellisca
