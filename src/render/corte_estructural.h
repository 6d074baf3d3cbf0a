#pragma once

#include "models/esquema_estructural.h"
#include "render/piezas_estructurales.h"

#include <optional>

namespace vellisca {

struct ColumnaCorte {
    double pos = 0;
    QString nombre;
    double b = 0; // m, as wide as the section shows it
    double z0 = 0, z1 = 0;
};

struct VigaCorte {
    double desde = 0, hasta = 0, zSup = 0, h = 0;
    bool principal = false;
};

struct LosaCorte {
    double desde = 0, hasta = 0, zSup = 0, h = 0;
};

struct ZapataCorte {
    double desde = 0, hasta = 0, z0 = 0, z1 = 0;
};

struct EjeCorte {
    double pos = 0;
    QString nombre;
};

// What a cut along one axis meets, in metres.
struct DatosCorte {
    QString eje;
    QString corre; // "x" along a lettered axis, "y" along a numbered one
    double desde = 0, hasta = 0;
    std::vector<double> cotas;
    std::vector<ColumnaCorte> columnas;
    std::vector<VigaCorte> vigas;
    std::vector<LosaCorte> losas;
    std::vector<ZapataCorte> zapatas;
    std::vector<EjeCorte> ejes;
};

// `dir` is the direction of the cut axis ("x" numbered, "y" lettered). Nothing when no axis has that id.
std::optional<DatosCorte> sectionAlongAxis(const EsquemaEstructural& esquema, const QString& dir,
                                           const QString& ejeId, const SeccionesEsquema& secciones);
// Tags in the editor: "nivel:<id>" on each storey's handle.
VistaEsquema sectionView(const EsquemaEstructural& esquema, const SeccionesEsquema& secciones, const QString& dir,
                         const QString& ejeId, bool editor = false);

} // namespace vellisca
