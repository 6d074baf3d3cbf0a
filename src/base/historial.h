#pragma once

#include <QString>

#include <cstddef>
#include <deque>
#include <optional>
#include <utility>

namespace vellisca {

// The undo history of one open document, kept as whole copies so that an undo also brings back settings that no
// single command knows about. Each editor chooses how deep it goes and how close together two edits under the same
// key must be to share one step (steady typing, a slider drag, arrow nudges). A pointer drag records the document
// as it was at the press once, at the release, with no key.
template <typename T>
class Historial {
public:
    Historial(std::size_t profundidad, qint64 ventanaMs)
        : profundidad_(profundidad)
        , ventanaMs_(ventanaMs)
    {
    }

    // `anterior` is about to be replaced by an edit under `clave` (empty: always its own step) at `ahoraMs`.
    void registrar(const T& anterior, const QString& clave, qint64 ahoraMs)
    {
        const bool fusiona = !clave.isEmpty() && clave == clave_ && ahoraMs - ultimo_ < ventanaMs_ && !atras_.empty();
        clave_ = clave;
        ultimo_ = ahoraMs;
        if (fusiona)
            return;
        atras_.push_back(anterior);
        while (atras_.size() > profundidad_)
            atras_.pop_front();
        adelante_.clear();
    }

    // The document to show instead of `actual`, or nothing when there is nothing to undo.
    std::optional<T> deshacer(const T& actual)
    {
        if (atras_.empty())
            return std::nullopt;
        T previo = std::move(atras_.back());
        atras_.pop_back();
        adelante_.push_front(actual);
        clave_.clear();
        return previo;
    }

    std::optional<T> rehacer(const T& actual)
    {
        if (adelante_.empty())
            return std::nullopt;
        T siguiente = std::move(adelante_.front());
        adelante_.pop_front();
        atras_.push_back(actual);
        clave_.clear();
        return siguiente;
    }

    bool puedeDeshacer() const { return !atras_.empty(); }
    bool puedeRehacer() const { return !adelante_.empty(); }
    std::size_t pasos() const { return atras_.size(); }
    std::size_t pasosAdelante() const { return adelante_.size(); }
    // The oldest copy kept, for checking what the depth let go.
    const T* masAntiguo() const { return atras_.empty() ? nullptr : &atras_.front(); }
    // The next edit starts its own step even under the same key.
    void cortar() { clave_.clear(); }

private:
    std::size_t profundidad_;
    qint64 ventanaMs_;
    std::deque<T> atras_;
    std::deque<T> adelante_;
    QString clave_;
    qint64 ultimo_ = 0;
};

} // namespace vellisca
