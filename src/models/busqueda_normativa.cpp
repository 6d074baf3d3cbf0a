/*
 * Searches the norm library. PaginasNorma::de prepares each norm once: it keeps the original page
 * texts, their folded bytes, a bitmap of hashed trigrams per page, and the article headings found
 * on those pages. parseQuery splits a query into an article number, a norm code and folded terms.
 * searchLibrary and searchLibraryParalela run buscarEn on each DocumentoBusqueda, which filters by
 * code, keeps pages holding every term, counts hits and builds snippets through makeFragment.
 * Results are then scored and sorted, highest score first.
 */
#include "models/busqueda_normativa.h"

#include <QRegularExpression>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cstring>

namespace vellisca {

namespace {

bool esBlanco(char c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f' || c == '\v' || c == '\xa0';
}

bool esDigito(char c) { return c >= '0' && c <= '9'; }

// ---- Trigram prefilter -------------------------------------------------------------------------------------

quint32 mezclaTrigrama(unsigned char a, unsigned char b, unsigned char c)
{
    // The three bytes are packed into 24 bits and multiplied; callers keep only the top bits of
    // the product as the bitmap index.
    return ((quint32(a) << 16) | (quint32(b) << 8) | quint32(c)) * 0x9E3779B1u;
}

int bitsPara(qsizetype longitud)
{
    // The smallest power of two at or above the text length, kept between 8 and 20 bits. For
    // example, 1000 bytes gives 10 bits (1024), which is a 128-byte map; the map never exceeds
    // 131072 bytes.
    int bits = 8; // 256 bits at least
    while ((qsizetype(1) << bits) < longitud && bits < 20)
        ++bits;
    return bits;
}

QByteArray trigramasDe(const QByteArray& texto)
{
    const int bits = bitsPara(texto.size());
    QByteArray mapa((qsizetype(1) << bits) / 8, '\0');
    auto* m = reinterpret_cast<unsigned char*>(mapa.data());
    const auto* t = reinterpret_cast<const unsigned char*>(texto.constData());
    for (qsizetype i = 0; i + 2 < texto.size(); ++i) {
        // The top `bits` bits of the hash select one bit of the map. Collisions only set extra
        // bits, so the map can report a false maybe but never a false no.
        const quint32 bit = mezclaTrigrama(t[i], t[i + 1], t[i + 2]) >> (32 - bits);
        m[bit >> 3] |= static_cast<unsigned char>(1u << (bit & 7));
    }
    return mapa;
}

// A term ready to be looked for in folded bytes.
struct Termino {
    QString plegado;
    QByteArray bytes;
    // Set when the folded bytes contain substitutes; a byte match must then be checked against the
    // original text.
    bool verificar = false;
    std::vector<quint32> trigramas;

    explicit Termino(const QString& t) : plegado(t)
    {
        const TextoPlegado p = TextoPlegado::de(t);
        bytes = p.bytes;
        verificar = p.conSustitutos;
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
        for (qsizetype i = 0; i + 2 < bytes.size(); ++i)
            trigramas.push_back(mezclaTrigrama(b[i], b[i + 1], b[i + 2]));
    }

    bool puedeEstarEn(const QByteArray& mapa) const
    {
        // Terms shorter than three bytes have no trigrams, and a page may have an empty map;
        // neither case can rule the page out.
        if (trigramas.empty() || mapa.isEmpty())
            return true;
        int bits = 0;
        // Recovers the bit width from the map size: a 128-byte map holds 1024 bits, which gives
        // 10, the width trigramasDe used to build it.
        while ((qsizetype(1) << bits) < mapa.size() * 8)
            ++bits;
        const auto* m = reinterpret_cast<const unsigned char*>(mapa.constData());
        for (const quint32 h : trigramas) {
            const quint32 bit = h >> (32 - bits);
            if (!(m[bit >> 3] & (1u << (bit & 7))))
                return false;
        }
        return true;
    }
};

// The next occurrence at or after `desde`, or -1.
qsizetype buscar(const PaginasNorma& texto, std::size_t pagina, const Termino& termino, qsizetype desde)
{
    const QByteArray& b = texto.paginas[pagina].bytes;
    const qsizetype n = termino.bytes.size();
    while (desde + n <= b.size()) {
        const void* p = memmem(b.constData() + desde, std::size_t(b.size() - desde), termino.bytes.constData(),
                               std::size_t(n));
        if (!p)
            return -1;
        const qsizetype pos = static_cast<const char*>(p) - b.constData();
        // The byte offset is also used as an index into the original text, so the folded bytes and
        // the original must share positions. A rejected match resumes one byte later.
        if (!termino.verificar || foldText(texto.originales[pagina].mid(pos, n)) == termino.plegado)
            return pos;
        desde = pos + 1;
    }
    return -1;
}

bool contieneTodos(const PaginasNorma& texto, std::size_t pagina, const std::vector<Termino>& terminos)
{
    // The trigram check runs for every term before any byte search, so a page is ruled out as
    // cheaply as possible.
    for (const Termino& t : terminos)
        if (!t.puedeEstarEn(texto.trigramas[pagina]))
            return false;
    for (const Termino& t : terminos)
        if (buscar(texto, pagina, t, 0) < 0)
            return false;
    return true;
}

std::vector<Articulo> encabezados(const std::vector<TextoPlegado>& paginas)
{
    static const char palabra[] = "articulo";
    constexpr qsizetype largo = 8;
    std::vector<Articulo> todos;
    bool alguno = false;
    for (std::size_t p = 0; p < paginas.size(); ++p) {
        const QByteArray& b = paginas[p].bytes;
        const char* d = b.constData();
        const qsizetype n = b.size();
        qsizetype desde = 0;
        // A heading is "articulo", one or more blanks, then digits with optional dotted parts such
        // as "12.3".
        while (desde + largo <= n) {
            const void* hallado = memmem(d + desde, std::size_t(n - desde), palabra, largo);
            if (!hallado)
                break;
            const qsizetype pos = static_cast<const char*>(hallado) - d;
            desde = pos + largo;
            qsizetype i = pos + largo;
            if (i >= n || !esBlanco(d[i]))
                continue;
            while (i < n && esBlanco(d[i]))
                ++i;
            if (i >= n || !esDigito(d[i]))
                continue;
            const qsizetype inicioNumero = i;
            while (i < n && esDigito(d[i]))
                ++i;
            while (i + 1 < n && d[i] == '.' && esDigito(d[i + 1])) {
                ++i;
                while (i < n && esDigito(d[i]))
                    ++i;
            }
            bool alInicio = pos == 0;
            if (!alInicio) {
                // Looks back at most three characters over non-newline blanks for a newline. For
                // example, "\n  articulo 5" counts as a heading at the start of a line.
                qsizetype k = pos - 1;
                const qsizetype limite = std::max<qsizetype>(0, pos - 3);
                while (k >= limite && esBlanco(d[k]) && d[k] != '\n')
                    --k;
                alInicio = k >= limite && d[k] == '\n';
            }
            Articulo a{QString::fromLatin1(d + inicioNumero, i - inicioNumero), int(p) + 1, pos};
            todos.push_back(a);
            if (alInicio) {
                alguno = true;
                // Pages are 1-based, so a negative page is an unambiguous mark.
                todos.back().pagina = -todos.back().pagina; // marked; restored below
            }
            desde = i;
        }
    }
    std::vector<Articulo> resultado;
    // If any heading in the document starts a line, only those are kept; otherwise every mention
    // counts as a heading.
    for (Articulo a : todos) {
        const bool marcado = a.pagina < 0;
        a.pagina = std::abs(a.pagina);
        if (!alguno || marcado)
            resultado.push_back(a);
    }
    return resultado;
}

Fragmento fragmentoEn(const PaginasNorma& texto, std::size_t pagina, qsizetype pos, const QStringList& terminos,
                      int radio)
{
    const TextoCompacto& original = texto.originales[pagina];
    const qsizetype largo = original.size();
    // Cuts a window of twice the radius on each side from the original text. For example, with
    // radius 40 and pos 10 the window is 0 to 90 and makeFragment receives position 10.
    const qsizetype desde = std::clamp<qsizetype>(pos - 2 * radio, 0, largo);
    const qsizetype hasta = std::clamp<qsizetype>(pos + 2 * radio, desde, largo);
    const QString ventana = original.mid(desde, hasta - desde);
    return makeFragment(ventana, foldText(ventana), pos - desde, terminos, radio);
}

std::optional<ResultadoNorma> buscarEn(const DocumentoBusqueda& doc, const ConsultaNormativa& consulta,
                                       const std::vector<Termino>& terminos, const OpcionesBusqueda& opciones)
{
    if (consulta.codigo && normalizeCode(doc.norma.codigo) != *consulta.codigo)
        return std::nullopt;
    const PaginasNorma& texto = *doc.texto;
    const int r = opciones.radio;
    ResultadoNorma res;
    res.id = doc.id;
    res.norma = doc.norma;
    int cuenta = 0;

    if (consulta.articulo) {
        // Highlights the heading phrase together with the free terms.
        QStringList resaltar{QStringLiteral("articulo ") + *consulta.articulo};
        resaltar += consulta.terminos;
        for (const Articulo& a : texto.articulos) {
            if (a.numero != *consulta.articulo)
                continue;
            const std::size_t p = std::size_t(a.pagina - 1);
            // With free terms present, an article counts only when its page contains all of them.
            if (!terminos.empty() && !contieneTodos(texto, p, terminos))
                continue;
            ++cuenta;
            if (int(res.coincidencias.size()) < opciones.maxPorNorma)
                res.coincidencias.push_back({a.pagina, a.numero, fragmentoEn(texto, p, a.pos + r / 2, resaltar, r)});
        }
        if (cuenta == 0)
            return std::nullopt;
        res.motivo = QStringLiteral("articulo");
        res.totalCoincidencias = cuenta;
        // An article match scores 900 plus its count: below a code-only match (1000), above any
        // text match that lacks a code.
        res.puntuacion = 900 + cuenta;
        return res;
    }

    if (!terminos.empty()) {
        const Termino& primero = terminos.front();
        for (std::size_t p = 0; p < texto.paginas.size(); ++p) {
            if (!contieneTodos(texto, p, terminos))
                continue;
            // Hits counted are those of the first term on pages holding every term. A snippet is
            // added only when the hit lies more than the radius after the last kept one on the
            // same page; the count includes every hit.
            qsizetype anterior = -1;
            qsizetype pos = buscar(texto, p, primero, 0);
            while (pos >= 0) {
                ++cuenta;
                if (int(res.coincidencias.size()) < opciones.maxPorNorma && (anterior < 0 || pos - anterior > r)) {
                    res.coincidencias.push_back({int(p) + 1, articleAt(texto.articulos, int(p) + 1, pos),
                                                 fragmentoEn(texto, p, pos, consulta.terminos, r)});
                    anterior = pos;
                }
                pos = buscar(texto, p, primero, pos + primero.bytes.size());
            }
        }
    }

    // A query with a code and no terms matches the whole norm: no snippets and a flat score.
    if (consulta.codigo && terminos.empty()) {
        res.motivo = QStringLiteral("codigo");
        res.coincidencias.clear();
        res.puntuacion = 1000;
        return res;
    }
    // A title match needs every term inside the folded metadata; a query with no terms never
    // counts as one.
    bool enTitulo = !consulta.terminos.isEmpty();
    for (const QString& t : consulta.terminos)
        if (!doc.metadatos.contains(t)) {
            enTitulo = false;
            break;
        }
    if (!enTitulo && cuenta == 0)
        return std::nullopt;
    res.motivo = enTitulo ? QStringLiteral("titulo") : QStringLiteral("texto");
    res.totalCoincidencias = cuenta;
    // For example, a code with 3 text hits scores 1003, and a title match with 450 hits scores 500
    // + 400 = 900.
    res.puntuacion = (enTitulo ? 500 : 0) + std::min(cuenta, 400) + (consulta.codigo ? 1000 : 0);
    return res;
}

void ordenar(std::vector<ResultadoNorma>& resultados)
{
    // Highest score first, ties broken by code. The stable sort keeps input order when codes are
    // also equal.
    std::stable_sort(resultados.begin(), resultados.end(), [](const ResultadoNorma& a, const ResultadoNorma& b) {
        if (a.puntuacion != b.puntuacion)
            return a.puntuacion > b.puntuacion;
        return a.norma.codigo < b.norma.codigo;
    });
}

} // namespace

QThreadPool& trabajadoresNormativa()
{
    // Its own pool: the callers already run on the global one, and waiting there for work queued behind
    // themselves would leave every thread waiting.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        // Created on first use and never deleted; it always has at least one thread.
        p->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        return p;
    }();
    return *pool;
}

std::shared_ptr<const PaginasNorma> PaginasNorma::de(const QStringList& paginas)
{
    // The original, folded and trigram vectors are filled in the same loop, so index i is the same
    // page in all three; bytes() and buscar rely on this.
    auto t = std::make_shared<PaginasNorma>();
    t->originales.reserve(paginas.size());
    t->paginas.reserve(paginas.size());
    t->trigramas.reserve(paginas.size());
    for (const QString& pagina : paginas) {
        t->originales.emplace_back(pagina);
        t->paginas.push_back(TextoPlegado::de(foldText(pagina)));
        t->trigramas.push_back(trigramasDe(t->paginas.back().bytes));
    }
    t->articulos = encabezados(t->paginas);
    return t;
}

qsizetype PaginasNorma::bytes() const
{
    qsizetype total = 0;
    for (std::size_t i = 0; i < paginas.size(); ++i)
        total += originales[i].bytes() + paginas[i].bytes.size() + trigramas[i].size();
    return total;
}

DocumentoBusqueda searchDocument(const QString& id, const Norma& norma, std::shared_ptr<const PaginasNorma> texto)
{
    DocumentoBusqueda d;
    d.id = id;
    d.norma = norma;
    // A missing text becomes an empty one, so buscarEn can always dereference doc.texto.
    d.texto = texto ? std::move(texto) : std::make_shared<const PaginasNorma>();
    QStringList partes{norma.codigo, norma.titulo, norma.dispositivo, norma.grupo};
    partes += norma.categorias;
    // Code, title, dispositivo, grupo and categories are joined by spaces and folded; title
    // matches look in this string.
    d.metadatos = foldText(partes.join(QLatin1Char(' ')));
    return d;
}

DocumentoBusqueda searchDocument(const QString& id, const Norma& norma, const QStringList& paginas)
{
    return searchDocument(id, norma, PaginasNorma::de(paginas));
}

std::vector<Articulo> articleHeadings(const QStringList& paginasPlegadas)
{
    std::vector<TextoPlegado> paginas;
    // The pages must already be folded: they go to TextoPlegado::de as they are, the way
    // PaginasNorma::de passes them after foldText.
    for (const QString& p : paginasPlegadas)
        paginas.push_back(TextoPlegado::de(p));
    return encabezados(paginas);
}

std::optional<QString> articleAt(const std::vector<Articulo>& articulos, int pagina, qsizetype pos)
{
    std::optional<QString> numero;
    for (const Articulo& a : articulos) {
        // The headings must be in page and position order, as encabezados produces them. The
        // result is the last heading at or before the position, or nothing before the first one.
        if (a.pagina < pagina || (a.pagina == pagina && a.pos <= pos))
            numero = a.numero;
        else
            break;
    }
    return numero;
}

ConsultaNormativa parseQuery(const QString& texto)
{
    // Both patterns are lower-case and unaccented because they run on the folded text. Only the
    // first match of each is taken.
    static const QRegularExpression articulo(
        QStringLiteral("(?<![\\p{L}\\p{N}])(?:articulo|art)\\.?\\s*(?:n[°º.]?\\s*)?([0-9]+(?:\\.[0-9]+)*)"),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression codigo(
        QStringLiteral("(?<![\\p{L}\\p{N}])(gh|th|ce|os|ec|ge|is|em|g|a|e) ?[.\\-]? ?([0-9]{3})(?![0-9])"),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QStringList vacias = {
        QStringLiteral("de"),  QStringLiteral("del"), QStringLiteral("la"),   QStringLiteral("las"),
        QStringLiteral("el"),  QStringLiteral("los"), QStringLiteral("y"),    QStringLiteral("o"),
        QStringLiteral("en"),  QStringLiteral("a"),   QStringLiteral("al"),   QStringLiteral("un"),
        QStringLiteral("una"), QStringLiteral("por"), QStringLiteral("para"), QStringLiteral("con"),
        QStringLiteral("que"), QStringLiteral("se")};

    ConsultaNormativa c;
    c.original = texto;
    QString resto = foldText(texto);
    if (const auto m = articulo.match(resto); m.hasMatch()) {
        c.articulo = m.captured(1);
        // The matched part becomes a space so that its words do not turn into terms. For example,
        // "art. 5 losas de concreto" gives article "5" and the terms "losas" and "concreto".
        resto.replace(m.capturedStart(), m.capturedLength(), QStringLiteral(" "));
    }
    if (const auto m = codigo.match(resto); m.hasMatch()) {
        // The prefix and the three digits are rejoined with a dot before normalizeCode.
        c.codigo = normalizeCode(m.captured(1) + QLatin1Char('.') + m.captured(2));
        resto.replace(m.capturedStart(), m.capturedLength(), QStringLiteral(" "));
    }
    const auto esLetraODigito = [](QChar ch) { return ch.isLetterOrNumber(); };
    qsizetype i = 0;
    const qsizetype n = resto.size();
    while (i < n) {
        if (resto.at(i).isSpace()) {
            ++i;
            continue;
        }
        // A quoted run becomes one term with its spaces simplified. An unclosed quote falls
        // through and is read as part of a word.
        if (resto.at(i) == QLatin1Char('"')) {
            const qsizetype cierre = resto.indexOf(QLatin1Char('"'), i + 1);
            if (cierre >= 0) {
                const QString frase = resto.mid(i + 1, cierre - i - 1).simplified();
                if (!frase.isEmpty())
                    c.terminos.push_back(frase);
                i = cierre + 1;
                continue;
            }
        }
        qsizetype fin = i;
        while (fin < n && !resto.at(fin).isSpace())
            ++fin;
        qsizetype a = i, b = fin;
        // Punctuation is trimmed from both ends of a word; a word left empty or listed as a stop
        // word is dropped.
        while (a < b && !esLetraODigito(resto.at(a)))
            ++a;
        while (b > a && !esLetraODigito(resto.at(b - 1)))
            --b;
        const QString palabra = resto.mid(a, b - a);
        if (!palabra.isEmpty() && !vacias.contains(palabra))
            c.terminos.push_back(palabra);
        i = fin;
    }
    return c;
}

bool isEmptyQuery(const ConsultaNormativa& consulta)
{
    return !consulta.codigo && !consulta.articulo && consulta.terminos.isEmpty();
}

Fragmento makeFragment(QStringView texto, QStringView plegado, qsizetype pos, const QStringList& terminos, int radio)
{
    const qsizetype largo = texto.size();
    const double limite = 1.5 * radio;
    // Starts with a window of the radius on each side. Each end then moves to the nearest
    // whitespace only if that whitespace lies within 1.5 radii of pos. For example, radius 40 and
    // pos 100 give 60 to 140, and a space at 57 (43 away, under 60) moves the start to 58.
    qsizetype a = std::clamp<qsizetype>(pos - radio, 0, largo);
    qsizetype b = std::clamp<qsizetype>(pos + radio, a, largo);
    if (a > 0) {
        qsizetype s = std::min(a, largo - 1);
        while (s >= 0 && !texto.at(s).isSpace())
            --s;
        if (s >= 0 && double(pos - s) < limite)
            a = s + 1;
    }
    if (b < largo) {
        qsizetype s = b;
        while (s < largo && !texto.at(s).isSpace())
            ++s;
        if (s < largo && double(s - pos) < limite)
            b = s;
    }
    QString trozo, trozoPlegado;
    trozo.reserve(b - a);
    trozoPlegado.reserve(b - a);
    bool blanco = false;
    // Runs of whitespace collapse to one space in both strings together, so highlight positions in
    // the folded copy also hold for the shown text; plegado must match texto position by position.
    for (qsizetype i = a; i < b; ++i) {
        if (texto.at(i).isSpace()) {
            if (!blanco) {
                trozo += QLatin1Char(' ');
                trozoPlegado += QLatin1Char(' ');
            }
            blanco = true;
            continue;
        }
        blanco = false;
        trozo += texto.at(i);
        trozoPlegado += plegado.at(i);
    }
    Fragmento f;
    // Accounts for the two characters of the leading "… " prefix.
    const qsizetype desplazamiento = a > 0 ? 2 : 0;
    for (const QString& t : terminos) {
        if (t.isEmpty())
            continue;
        qsizetype desde = 0;
        while (true) {
            const qsizetype i = trozoPlegado.indexOf(t, desde);
            if (i < 0)
                break;
            f.resaltados.emplace_back(i + desplazamiento, i + desplazamiento + t.size());
            desde = i + t.size();
        }
    }
    // Highlights from different terms arrive grouped by term, so they are sorted by start.
    std::stable_sort(f.resaltados.begin(), f.resaltados.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    f.fragmento = (a > 0 ? QStringLiteral("… ") : QString()) + trozo + (b < largo ? QStringLiteral(" …") : QString());
    return f;
}

std::vector<ResultadoNorma> searchLibrary(const std::vector<DocumentoBusqueda>& documentos,
                                          const ConsultaNormativa& consulta, const OpcionesBusqueda& opciones,
                                          const std::function<bool()>& cancelada)
{
    std::vector<ResultadoNorma> resultados;
    if (isEmptyQuery(consulta))
        return resultados;
    std::vector<Termino> terminos;
    for (const QString& t : consulta.terminos)
        terminos.emplace_back(t);
    for (const DocumentoBusqueda& d : documentos) {
        // A cancel discards the partial results.
        if (cancelada && cancelada())
            return {};
        if (auto r = buscarEn(d, consulta, terminos, opciones))
            resultados.push_back(std::move(*r));
    }
    ordenar(resultados);
    return resultados;
}

std::vector<ResultadoNorma> searchLibraryParalela(const std::vector<DocumentoBusqueda>& documentos,
                                                  const ConsultaNormativa& consulta,
                                                  const OpcionesBusqueda& opciones,
                                                  const std::function<bool()>& cancelada)
{
    if (isEmptyQuery(consulta))
        return {};
    std::vector<Termino> terminos;
    for (const QString& t : consulta.terminos)
        terminos.emplace_back(t);
    // Small slices so that one long norm does not leave the other cores idle.
    const std::size_t porTrozo = 4;
    // One result vector per slice, so each worker writes only its own vector. For example, 10
    // documents give 3 slices: 0–3, 4–7 and 8–9.
    std::vector<std::vector<ResultadoNorma>> partes((documentos.size() + porTrozo - 1) / porTrozo);
    std::vector<std::size_t> indices(partes.size());
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = i;
    QtConcurrent::blockingMap(&trabajadoresNormativa(), indices, [&](std::size_t trozo) {
        const std::size_t fin = std::min(documentos.size(), (trozo + 1) * porTrozo);
        for (std::size_t i = trozo * porTrozo; i < fin; ++i) {
            if (cancelada && cancelada())
                return;
            if (auto r = buscarEn(documentos[i], consulta, terminos, opciones))
                partes[trozo].push_back(std::move(*r));
        }
    });
    if (cancelada && cancelada())
        return {};
    std::vector<ResultadoNorma> resultados;
    // Joined in slice order, so before the stable sort the results are in the same order as in
    // searchLibrary.
    for (auto& p : partes)
        for (auto& r : p)
            resultados.push_back(std::move(r));
    ordenar(resultados);
    return resultados;
}

bool normFilter(const Norma& norma, const FiltrosNorma& filtros)
{
    // An empty text filter or a false flag imposes nothing; every condition set must hold.
    if (!filtros.categoria.isEmpty() && !norma.categorias.contains(filtros.categoria))
        return false;
    if (!filtros.estado.isEmpty() && norma.estado != filtros.estado)
        return false;
    if (filtros.favoritas && !norma.favorita)
        return false;
    if (filtros.conDocumento && !norma.archivo)
        return false;
    return true;
}

} // namespace vellisca
