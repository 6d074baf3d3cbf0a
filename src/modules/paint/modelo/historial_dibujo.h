#pragma once

#include "models/dibujo.h"

#include <QString>

#include <deque>
#include <optional>

namespace vellisca {

// The undo history of one open drawing: whole documents, so that an undo also restores sheet settings and layers.
// Edits under the same non-empty key less than 1500 ms apart share one step (a drag, steady typing, nudges).
class HistorialDibujo {
public:
    static constexpr int maximo = 100;
    static constexpr qint64 fusionMs = 1500;

    // Records that `anterior` is about to be replaced by an edit with this key at `ahoraMs`.
    void registrar(const Dibujo& anterior, const QString& clave, qint64 ahoraMs);
    // The document to show instead of `actual`, or nothing when there is nothing to undo (redo).
    std::optional<Dibujo> deshacer(const Dibujo& actual);
    std::optional<Dibujo> rehacer(const Dibujo& actual);

    bool puedeDeshacer() const { return !atras_.empty(); }
    bool puedeRehacer() const { return !adelante_.empty(); }
    int pasos() const { return static_cast<int>(atras_.size()); }
    // A gesture that ends forgets its key, so the next one starts its own step.
    void cortar() { clave_.clear(); }

private:
    std::deque<Dibujo> atras_;
    std::deque<Dibujo> adelante_;
    QString clave_;
    qint64 ultimo_ = 0;
};

} // namespace vellisca
