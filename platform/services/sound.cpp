#include "platform/services/sound.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include <cmath>
#include <numbers>

namespace hn::ui {

namespace {

struct Note {
    double hz;
    double ms;
};

// Notes one after another, each faded in and out over a millisecond or two so
// that no edge clicks.
QByteArray render(std::initializer_list<Note> notes, double volume)
{
    QByteArray bytes;
    for (const Note& n : notes) {
        const auto count = static_cast<int>(n.ms * QtSound::kSampleRate / 1000);
        const int fade = std::min(count / 4, QtSound::kSampleRate / 500);
        for (int i = 0; i < count; ++i) {
            double gain = volume;
            if (i < fade) gain *= static_cast<double>(i) / fade;
            if (count - i < fade) gain *= static_cast<double>(count - i) / fade;
            const double s = std::sin(2 * std::numbers::pi * n.hz * i / QtSound::kSampleRate) * gain;
            const auto sample = static_cast<int16_t>(std::lround(s * 32767));
            bytes.append(reinterpret_cast<const char*>(&sample), sizeof sample);
        }
    }
    return bytes;
}

} // namespace

QtSound::QtSound() = default;

QtSound::~QtSound()
{
    if (sink_) sink_->stop();
}

QByteArray QtSound::tone(Cue cue)
{
    switch (cue) {
    case Cue::Countdown:
        return render({{880, 120}}, 0.4);
    case Cue::Tick:
        return render({{1760, 25}}, 0.35);
    case Cue::Right:
        return render({{659.26, 120}, {987.77, 220}}, 0.4);
    case Cue::Wrong:
        return render({{233.08, 140}, {196.0, 260}}, 0.4);
    }
    return {};
}

bool QtSound::open()
{
    if (tried_) return stream_ != nullptr;
    tried_ = true;
    devices_ = std::make_unique<QMediaDevices>();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return false;
    QAudioFormat format;
    format.setSampleRate(kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) return false;
    sink_ = std::make_unique<QAudioSink>(device, format);
    // A short buffer keeps a cue close to its moment.
    sink_->setBufferSize(kSampleRate / 50 * 2);
    stream_ = sink_->start();
    if (!stream_ || sink_->error() != QAudio::NoError) {
        sink_.reset();
        stream_ = nullptr;
        return false;
    }
    for (int c = 0; c < static_cast<int>(tones_.size()); ++c)
        tones_[static_cast<size_t>(c)] = tone(static_cast<Cue>(c));
    return true;
}

double QtSound::reportedLatencyMs() const
{
    if (!sink_) return 0;
    return sink_->bufferSize() / 2.0 * 1000.0 / kSampleRate;
}

void QtSound::play(Cue cue)
{
    if (!open()) return;
    // The stream stays open between cues, so a cue starts with the output's
    // next period instead of waiting for a stream to be set up.
    stream_->write(tones_[static_cast<size_t>(cue)]);
}

} // namespace hn::ui
