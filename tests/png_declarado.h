// A PNG whose header claims a size of our choosing: a few bytes that ask a decoder for any amount of memory.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QtEndian>

// The CRC-32 a PNG chunk carries.
inline quint32 crc32Png(const QByteArray& datos)
{
    quint32 crc = 0xffffffffu;
    for (const char c : datos) {
        crc ^= quint8(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// `png` (a real PNG) with its header's width and height replaced and the header's checksum made right again.
inline QByteArray conTamanoDeclarado(QByteArray png, QSize declarado)
{
    qToBigEndian<quint32>(quint32(declarado.width()), png.data() + 16);
    qToBigEndian<quint32>(quint32(declarado.height()), png.data() + 20);
    qToBigEndian<quint32>(crc32Png(png.mid(12, 17)), png.data() + 29);
    return png;
}
