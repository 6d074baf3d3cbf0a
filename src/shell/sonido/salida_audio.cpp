// The audio output lives in a module of its own, loaded the first time a sound plays: Qt Multimedia and the
// sound server's libraries are many, and the program should not pay for loading them at every start.
#include "models/senal_aviso.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace vellisca {

namespace {

// Writes one sample in the device's own format; float, 16 and 32-bit integers and unsigned 8-bit cover what the
// audio backends offer.
void escribirMuestra(char*& destino, float valor, QAudioFormat::SampleFormat forma)
{
    valor = std::clamp(valor, -1.0f, 1.0f);
    switch (forma) {
    case QAudioFormat::UInt8: {
        const auto v = static_cast<quint8>(128 + valor * 127);
        std::memcpy(destino, &v, sizeof v);
        destino += sizeof v;
        break;
    }
    case QAudioFormat::Int16: {
        const auto v = static_cast<qint16>(valor * 32767);
        std::memcpy(destino, &v, sizeof v);
        destino += sizeof v;
        break;
    }
    case QAudioFormat::Int32: {
        const auto v = static_cast<qint32>(double(valor) * 2147483647.0);
        std::memcpy(destino, &v, sizeof v);
        destino += sizeof v;
        break;
    }
    default:
        std::memcpy(destino, &valor, sizeof valor);
        destino += sizeof valor;
        break;
    }
}

} // namespace

bool reproducirAviso()
{
    if (!QCoreApplication::instance())
        return false;
    const QAudioDevice salida = QMediaDevices::defaultAudioOutput();
    if (salida.isNull())
        return false;

    QAudioFormat formato = salida.preferredFormat();
    if (formato.sampleRate() <= 0 || formato.channelCount() <= 0 ||
        formato.sampleFormat() == QAudioFormat::Unknown) {
        formato.setSampleRate(44100);
        formato.setChannelCount(1);
        formato.setSampleFormat(QAudioFormat::Int16);
    }
    if (!salida.isFormatSupported(formato))
        return false;

    const std::vector<float> muestras = SenalAviso::muestras(formato.sampleRate());
    const int canales = formato.channelCount();
    QByteArray datos(qsizetype(muestras.size()) * canales * formato.bytesPerSample(), Qt::Uninitialized);
    char* destino = datos.data();
    for (const float muestra : muestras)
        for (int canal = 0; canal < canales; ++canal)
            escribirMuestra(destino, muestra, formato.sampleFormat());

    auto* sumidero = new QAudioSink(salida, formato, QCoreApplication::instance());
    auto* fuente = new QBuffer(sumidero);
    fuente->setData(datos);
    fuente->open(QIODevice::ReadOnly);
    sumidero->start(fuente);
    if (sumidero->error() != QAudio::NoError) {
        delete sumidero;
        return false;
    }
    QTimer::singleShot(SenalAviso::msHastaLiberar, sumidero, [sumidero] {
        sumidero->stop();
        sumidero->deleteLater();
    });
    return true;
}

} // namespace vellisca

extern "C" Q_DECL_EXPORT bool vellisca_reproducir_aviso()
{
    return vellisca::reproducirAviso();
}
