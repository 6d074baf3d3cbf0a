// A stand-in for the desktop's dialogs and opener: answers come from a script, calls are written down.
#pragma once

#include "files/servicios_nativos.h"

#include <deque>

namespace vellisca::prueba {

class ServiciosGuionizados : public ServiciosNativos {
public:
    // Answers for the next dialogs, in order; a dialog with no answer left is cancelled.
    std::deque<QStringList> respuestasAbrir;
    std::deque<QString> respuestasGuardar; // an empty one cancels
    bool sistemaAbre = true;

    // What was asked.
    std::vector<std::vector<FiltroArchivo>> filtrosVistos;
    std::vector<bool> variosVistos;
    QStringList sugeridos;
    QStringList rutasAbiertas;
    std::vector<QUrl> urlsAbiertas;
    bool completa = false;

    QStringList dialogoAbrir(const std::vector<FiltroArchivo>& filtros, bool varios) override
    {
        filtrosVistos.push_back(filtros);
        variosVistos.push_back(varios);
        if (respuestasAbrir.empty())
            return {};
        QStringList respuesta = respuestasAbrir.front();
        respuestasAbrir.pop_front();
        return respuesta;
    }

    std::optional<QString> dialogoGuardar(const QString& nombreSugerido, const std::vector<FiltroArchivo>& filtros) override
    {
        filtrosVistos.push_back(filtros);
        sugeridos.append(nombreSugerido);
        if (respuestasGuardar.empty())
            return std::nullopt;
        const QString respuesta = respuestasGuardar.front();
        respuestasGuardar.pop_front();
        if (respuesta.isEmpty())
            return std::nullopt;
        return respuesta;
    }

    bool abrirRuta(const QString& rutaAbsoluta) override
    {
        rutasAbiertas.append(rutaAbsoluta);
        return sistemaAbre;
    }

    bool abrirUrl(const QUrl& direccion) override
    {
        urlsAbiertas.push_back(direccion);
        return sistemaAbre;
    }

    bool pantallaCompleta() const override { return completa; }
    void establecerPantallaCompleta(bool activa) override { completa = activa; }
};

} // namespace vellisca::prueba
