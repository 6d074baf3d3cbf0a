#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>

#include <array>
#include <cstdint>

namespace vellisca {

// SHA-256 over data given in pieces. On processors with the SHA instructions it hashes with them, several
// times faster than the portable code; elsewhere it is Qt's own hash.
class ResumenSha256 {
public:
    enum class Via { automatica, portable };
    explicit ResumenSha256(Via via = Via::automatica);

    void agregar(QByteArrayView datos);
    QByteArray resultado(); // 32 bytes; ends the digest

    // Whether this processor takes the fast path.
    static bool usaInstruccionesSha();

private:
    void comprimir(const std::uint8_t* bloques, size_t cuantos);

    bool rapido_;
    QCryptographicHash portable_;
    std::array<std::uint32_t, 8> estado_;
    std::array<std::uint8_t, 64> pendiente_{};
    size_t enPendiente_ = 0;
    std::uint64_t total_ = 0;
};

} // namespace vellisca
