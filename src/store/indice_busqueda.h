#pragma once

#include "base/busqueda.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace vellisca {

class Almacen;

// What the global search needs of the stored documents, kept in memory so typing never parses the database.
// A document the store reports as written or removed is read again alone, at the next search, and put where a
// full listing would put it; only a change the store cannot name (an import) reads its collection again whole.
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
        // Where the store lists it: newest actualizado first, then newest row.
        QString id;
        QString actualizado;
        std::int64_t fila = 0;
    };
    struct Fuente {
        std::vector<Entrada> entradas;
        std::set<QString> pendientes; // changed since they were read
    };

    void anotarCambios(const QString& coleccion, const QStringList& ids);
    const std::vector<Entrada>& entradas(const QString& coleccion);
    void releer(const QString& coleccion, Fuente& fuente);

    Almacen& almacen_;
    std::map<QString, Fuente> cache_;
};

} // namespace vellisca
