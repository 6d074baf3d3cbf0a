#pragma once

#include "base/busqueda.h"

#include <QObject>
#include <QString>

#include <map>
#include <vector>

namespace vellisca {

class Almacen;

// What the global search needs of the stored documents, kept in memory and re-read only for a collection the
// store reports as changed, so typing never parses the database.
class IndiceBusqueda : public QObject {
    Q_OBJECT

public:
    explicit IndiceBusqueda(Almacen& almacen, QObject* padre = nullptr);

    // Documents matching the query, source by source; nothing below two characters.
    std::vector<ResultadoBusqueda> buscarDocumentos(const QString& consulta);

    // The collections searched, in the order their results are listed.
    static const std::vector<QString>& fuentes();

private:
    struct Entrada {
        QString texto; // the matched fields, joined and normalised
        ResultadoBusqueda resultado;
    };

    const std::vector<Entrada>& entradas(const QString& coleccion);

    Almacen& almacen_;
    std::map<QString, std::vector<Entrada>> cache_;
};

} // namespace vellisca
