/*
 * Manages the library of norms kept in the Almacen. loadLibrary reads every norm record and sorts
 * them by code. It takes each attached document's page texts from CacheTextosNorma when present
 * and otherwise reads them in parallel, then builds one search entry per norm. mergePackage folds
 * an imported JSON package into a copy of the list without writing; applyMerge then saves only the
 * new and changed norms, and mergeSummary describes the outcome for the user. Pending search
 * highlights are a process-wide list: one caller sets it, and the next takes it once.
 */
#include "models/biblioteca_normativa.h"

#include "base/campos_json.h"
#include "base/error.h"
#include "files/almacen_archivos.h"
#include "files/id_contenido.h"
#include "store/almacen.h"
#include "store/colecciones.h"
#include "store/identificadores.h"

#include <QFile>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <set>

namespace vellisca {

namespace {

using json = nlohmann::ordered_json;

// Read and written only under mutexResaltados, by setPendingHighlights and takePendingHighlights.
std::mutex mutexResaltados;
QStringList resaltadosPendientes;

// simplified() trims both ends and collapses inner runs of whitespace to a single space.
QString plano(const QString& s) { return s.simplified(); }

// Two values are the same when only spacing or case set them apart.
bool iguales(const QString& a, const QString& b) { return plano(a).compare(plano(b), Qt::CaseInsensitive) == 0; }

// Keeps only string entries and skips the rest. A missing key or a non-array gives an empty list.
QStringList listaTextos(const json& datos, const char* clave)
{
    QStringList lista;
    if (datos.is_object() && datos.contains(clave) && datos[clave].is_array())
        for (const json& v : datos[clave])
            if (v.is_string())
                lista.push_back(QString::fromStdString(v.get<std::string>()));
    return lista;
}

void ordenarPorCodigo(std::vector<Norma>& normas)
{
    std::stable_sort(normas.begin(), normas.end(), [](const Norma& a, const Norma& b) {
        const int c = compareNorms(a.codigo, b.codigo);
        // Equal codes are ordered by id, so the order is total and repeatable.
        return c != 0 ? c < 0 : a.id < b.id;
    });
}

} // namespace

// Callers get a shared pointer, so a text they hold stays alive even if conservarSolo later drops
// its entry.
std::shared_ptr<const PaginasNorma> CacheTextosNorma::buscar(const QString& documentoId) const
{
    std::lock_guard bloqueo(mutex_);
    const auto it = textos_.find(documentoId);
    return it == textos_.end() ? nullptr : it->second;
}

void CacheTextosNorma::guardar(const QString& documentoId, std::shared_ptr<const PaginasNorma> texto)
{
    std::lock_guard bloqueo(mutex_);
    textos_[documentoId] = std::move(texto);
}

// Drops every cached text whose document id is not listed; duplicates in the list are harmless.
void CacheTextosNorma::conservarSolo(const QStringList& documentoIds)
{
    const std::set<QString> usados(documentoIds.begin(), documentoIds.end());
    std::lock_guard bloqueo(mutex_);
    std::erase_if(textos_, [&](const auto& par) { return !usados.count(par.first); });
}

std::size_t CacheTextosNorma::tamano() const
{
    std::lock_guard bloqueo(mutex_);
    return textos_.size();
}

// Linear search. The pointer refers into `normas` and is invalidated when that vector changes.
const Norma* BibliotecaNormativa::norma(const QString& id) const
{
    for (const Norma& n : normas)
        if (n.id == id)
            return &n;
    return nullptr;
}

// Stored categories come first, in their stored order, followed by any category used by a norm but
// not stored, in order of first appearance. Matching is exact, so case variants are listed
// separately.
QStringList BibliotecaNormativa::categoriasOfrecidas() const
{
    QStringList lista = categorias;
    for (const Norma& n : normas)
        for (const QString& c : n.categorias)
            if (!lista.contains(c))
                lista.push_back(c);
    return lista;
}

namespace normativa {
// Built once on first call; readCategories returns it when no valid stored list exists.
const QStringList& categoriasPorDefecto()
{
    static const QStringList lista = {
        QStringLiteral("Arquitectura"), QStringLiteral("Accesibilidad"), QStringLiteral("Vivienda"),
        QStringLiteral("Educación"), QStringLiteral("Salud"), QStringLiteral("Circulación"),
        QStringLiteral("Escaleras y rampas"), QStringLiteral("Estacionamientos"),
        QStringLiteral("Seguridad y evacuación"), QStringLiteral("Generalidades"),
        QStringLiteral("Habilitaciones urbanas"), QStringLiteral("Saneamiento"), QStringLiteral("Estructuras"),
        QStringLiteral("Instalaciones")};
    return lista;
}
} // namespace normativa

BibliotecaNormativa loadLibrary(Almacen& almacen, CacheTextosNorma* cache)
{
    BibliotecaNormativa b;
    const QString momento = ahora();
    for (const RegistroAlmacenado& r : almacen.listar(colecciones::normas))
        b.normas.push_back(normalizarNorma(r.datos, r.id, momento));
    ordenarPorCodigo(b.normas);
    // Documents not read before are read and folded on every core; the store serialises the reads themselves.
    QStringList usados;
    // The map gives norms that share one document a single read. Its nodes never move, so the
    // pointers collected in `faltan` stay valid while the workers fill them, and each worker
    // writes only its own pair.
    std::map<QString, std::shared_ptr<const PaginasNorma>> textos;
    for (const Norma& n : b.normas) {
        if (!n.archivo)
            continue;
        usados.push_back(n.archivo->id);
        // Without a cache every document counts as missing and is read.
        textos[n.archivo->id] = cache ? cache->buscar(n.archivo->id) : nullptr;
    }
    using Par = std::pair<const QString, std::shared_ptr<const PaginasNorma>>;
    std::vector<Par*> faltan;
    for (auto& par : textos)
        if (!par.second)
            faltan.push_back(&par);
    QtConcurrent::blockingMap(&trabajadoresNormativa(), faltan, [&almacen](Par* par) {
        // A document whose texts cannot be read gets an empty page list instead of failing the
        // whole load.
        par->second = PaginasNorma::de(readPageTexts(almacen, par->first).value_or(QStringList()));
    });
    for (const auto* par : faltan)
        if (cache)
            cache->guardar(par->first, par->second);
    for (const Norma& n : b.normas)
        b.indice.push_back(searchDocument(n.id, n, n.archivo ? textos[n.archivo->id] : nullptr));
    // Pruning after the load frees the texts of documents no norm refers to any more.
    if (cache)
        cache->conservarSolo(usados);
    b.categorias = readCategories(almacen);
    return b;
}

// Returns nullopt for a missing record; otherwise normalises it with the current time as the
// moment.
std::optional<Norma> readNorm(Almacen& almacen, const QString& id)
{
    const auto r = almacen.obtener(colecciones::normas, id);
    if (!r)
        return std::nullopt;
    return normalizarNorma(r->datos, r->id, ahora());
}

void saveNorm(Almacen& almacen, const QString& id, const Norma& norma)
{
    almacen.guardar(colecciones::normas, id, norma.aJson());
}

void deleteNorm(Almacen& almacen, const QString& id) { almacen.eliminar(colecciones::normas, id); }

std::optional<QStringList> readPageTexts(Almacen& almacen, const QString& documentoId)
{
    // The id comes from stored or restored records: only a content id may name a document's texts.
    if (!esIdContenido(documentoId))
        return std::nullopt;
    // A missing record, a non-object or the lack of a "paginas" array gives nullopt. Non-string
    // pages become empty strings, so page numbering is kept.
    const auto r = almacen.obtener(colecciones::normasTexto, documentoId);
    if (!r || !r->datos.is_object() || !r->datos.contains("paginas") || !r->datos["paginas"].is_array())
        return std::nullopt;
    QStringList paginas;
    for (const json& p : r->datos["paginas"])
        paginas.push_back(p.is_string() ? QString::fromStdString(p.get<std::string>()) : QString());
    return paginas;
}

std::optional<QByteArray> readDocumentBytes(const AlmacenArchivos& archivos, const QString& documentoId)
{
    // The same content-id check as readPageTexts guards the file store.
    if (!esIdContenido(documentoId))
        return std::nullopt;
    return archivos.leerContenido(documentoId);
}

QStringList readCategories(Almacen& almacen)
{
    const auto r = almacen.obtener(colecciones::ajustes, normativa::idCategorias);
    if (!r || !r->datos.is_object() || !r->datos.contains("lista") || !r->datos["lista"].is_array())
        return normativa::categoriasPorDefecto();
    return listaTextos(r->datos, "lista");
}

void saveCategories(Almacen& almacen, const QStringList& lista)
{
    json lista_ = json::array();
    for (const QString& c : lista)
        lista_.push_back(c.toStdString());
    // Replaces the whole list in the single settings record.
    almacen.guardar(colecciones::ajustes, normativa::idCategorias, json{{"lista", lista_}});
}

void setPendingHighlights(const QStringList& terminos)
{
    std::lock_guard bloqueo(mutexResaltados);
    resaltadosPendientes = terminos;
}

QStringList takePendingHighlights()
{
    std::lock_guard bloqueo(mutexResaltados);
    // exchange returns the list and leaves it empty, so each set of highlights is taken once.
    return std::exchange(resaltadosPendientes, QStringList());
}

const json& rneIndex()
{
    // Parsed once, on first call, from the bundled Qt resource. If initialisation throws, the next
    // call tries again, as C++ requires for function-local statics.
    static const json indice = [] {
        QFile archivo(QStringLiteral(":/normativa/indice_rne.json"));
        if (!archivo.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("No se encontró el índice del RNE incluido en la aplicación."));
        return json::parse(archivo.readAll().toStdString());
    }();
    return indice;
}

ResultadoMezcla mergePackage(const std::vector<Norma>& normas, const json& paquete, const QString& momento,
                             const QString& origen)
{
    // All changes go to this copy; nothing is stored here.
    ResultadoMezcla res;
    res.normas = normas;
    const QString nombrePaquete = textoCampo(paquete, "nombre");
    const QString organismoPaquete = textoCampo(paquete, "organismo");
    const QString autor = textoCampo(paquete, "autor");
    // The source address is later opened by the norm page: only a web address is kept.
    const QString direccionFuente = textoCampo(paquete, "fuente");
    const FuenteNorma fuente{nombrePaquete, esEnlaceWeb(direccionFuente) ? direccionFuente.trimmed() : QString(),
                             textoCampo(paquete, "fechaConsulta")};
    // `nuevas` holds norms created by this package, `tocadas` existing norms it mentions, and
    // `cambiadas` those existing norms whose fields changed.
    std::set<QString> nuevas, cambiadas, tocadas;
    const json entradas = paquete.is_object() && paquete.contains("normas") && paquete["normas"].is_array()
                              ? paquete["normas"]
                              : json::array();
    for (const json& e : entradas) {
        // Entries whose code normalises to empty are skipped. The id comes from the code, so a
        // repeated code reaches the norm created by an earlier entry, which is in `nuevas` and so
        // not counted as touched.
        const QString codigo = normalizeCode(textoCampo(e, "codigo"));
        if (codigo.isEmpty())
            continue;
        const QString id = normId(codigo);
        const QString estado = textoCampo(e, "estado");
        // Revision data is used only when "estado" is non-empty and accepted by norma::estado;
        // otherwise a new norm starts unverified.
        const bool conRevision = !estado.isEmpty() && norma::estado(estado);
        const QString titulo = textoCampo(e, "titulo").trimmed();
        const QString dispositivo = textoCampo(e, "dispositivo");
        // Only web addresses are kept: this one is later offered to the system to open.
        QString enlace = textoCampo(e, "enlaceOficial");
        if (!esEnlaceWeb(enlace))
            enlace.clear();
        const QString grupo = textoCampo(e, "grupo");
        // The entry's organismo overrides the package's.
        const QString organismo = textoCampo(e, "organismo").isEmpty() ? organismoPaquete : textoCampo(e, "organismo");
        const QStringList categorias = listaTextos(e, "categorias");

        auto it = std::find_if(res.normas.begin(), res.normas.end(), [&](const Norma& n) { return n.id == id; });
        if (it == res.normas.end()) {
            Norma n;
            n.id = id;
            n.codigo = codigo;
            n.titulo = titulo;
            n.grupo = grupo;
            for (const QString& c : categorias)
                if (!n.categorias.contains(c))
                    n.categorias.push_back(c);
            n.dispositivo = dispositivo;
            n.organismo = organismo;
            n.enlaceOficial = enlace;
            n.fuente = fuente;
            n.origen = origen;
            n.estado = conRevision ? estado : norma::sinVerificar;
            if (conRevision) {
                n.fechaRevision = textoCampo(e, "fechaRevision");
                n.notaRevision = textoCampo(e, "notaRevision");
                n.revisadoPor = autor.isEmpty() ? nombrePaquete : autor;
            }
            n.incorporada = momento;
            res.normas.push_back(std::move(n));
            nuevas.insert(id);
            continue;
        }

        Norma& n = *it;
        if (!nuevas.count(id))
            tocadas.insert(id);
        bool cambio = false;
        // Empty values never overwrite, so a package cannot blank a field. Values equal up to
        // spacing and case count as no change.
        const auto poner = [&](QString& campo, const QString& valor) {
            if (!valor.isEmpty() && !iguales(campo, valor)) {
                campo = valor;
                cambio = true;
            }
        };
        const QString dispositivoAnterior = n.dispositivo;
        poner(n.titulo, titulo);
        poner(n.dispositivo, dispositivo);
        poner(n.enlaceOficial, enlace);
        poner(n.grupo, grupo);
        poner(n.organismo, organismo);
        for (const QString& c : categorias)
            if (!n.categorias.contains(c)) {
                n.categorias.push_back(c);
                cambio = true;
            }
        if (conRevision) {
            poner(n.estado, estado);
            poner(n.fechaRevision, textoCampo(e, "fechaRevision"));
            poner(n.notaRevision, textoCampo(e, "notaRevision"));
            poner(n.revisadoPor, autor.isEmpty() ? nombrePaquete : autor);
        } else if (!dispositivo.isEmpty() && !dispositivoAnterior.isEmpty() && !iguales(dispositivo, dispositivoAnterior)) {
            n.estado = n.archivo ? norma::desactualizada : norma::sinVerificar;
            n.fechaRevision.clear();
            n.notaRevision = QStringLiteral("El paquete «%1» indica %2; antes figuraba %3.")
                                 .arg(nombrePaquete, dispositivo, dispositivoAnterior);
            if (n.archivo && !res.posiblesCambios.contains(n.codigo))
                res.posiblesCambios.push_back(n.codigo);
            cambio = true;
        }
        if (cambio) {
            // The source is recorded only on norms the package actually changed.
            n.fuente = fuente;
            if (!nuevas.count(id))
                cambiadas.insert(id);
        }
    }
    // New norms were appended at the end, so the list is sorted again.
    ordenarPorCodigo(res.normas);
    for (const Norma& n : res.normas) {
        if (nuevas.count(n.id) || cambiadas.count(n.id))
            res.cambiadas.push_back(n);
    }
    res.nuevas = int(nuevas.size());
    res.actualizadas = int(cambiadas.size());
    // Example: the package mentions five existing norms and two change, so three are unchanged;
    // new norms are not counted here.
    res.sinCambios = int(tocadas.size()) - res.actualizadas;
    return res;
}

void applyMerge(Almacen& almacen, const ResultadoMezcla& mezcla)
{
    // Writes only new and changed norms, all inside one enTransaccion call.
    almacen.enTransaccion([&] {
        for (const Norma& n : mezcla.cambiadas)
            saveNorm(almacen, n.id, n);
    });
}

QString mergeSummary(const ResultadoMezcla& mezcla)
{
    // Reads, for example, "2 normas nuevas, 1 actualizadas, 3 sin cambios.", with the review
    // sentence added only when posiblesCambios is non-empty.
    QString texto = QStringLiteral("%1 normas nuevas, %2 actualizadas, %3 sin cambios.")
                        .arg(mezcla.nuevas)
                        .arg(mezcla.actualizadas)
                        .arg(mezcla.sinCambios);
    if (!mezcla.posiblesCambios.isEmpty())
        texto += QStringLiteral(" Revisa: %1 (el paquete indica otro dispositivo legal que tu PDF).")
                     .arg(mezcla.posiblesCambios.join(QStringLiteral(", ")));
    return texto;
}

} // namespace vellisca
