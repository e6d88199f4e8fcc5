#include "platform/services/sound.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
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

int64_t monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

} // namespace

QtSound::QtSound()
{
    feeder_.setTimerType(Qt::PreciseTimer);
    feeder_.setInterval(kFeedEveryMs);
    QObject::connect(&feeder_, &QTimer::timeout, [this] { feed(); });
}

QtSound::~QtSound()
{
    feeder_.stop();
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
    // A short buffer keeps the server's own part of the delay short; the
    // feeding keeps what is queued beyond it.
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
    const double writtenUs = static_cast<double>(written_) * 1e6 / kSampleRate;
    return std::max(writtenUs - static_cast<double>(sink_->processedUSecs()), 0.0) / 1000.0;
}

void QtSound::play(Cue cue)
{
    playIn(cue, 0);
}

void QtSound::playIn(Cue cue, double inMs)
{
    if (!open()) return;
    const int64_t now = monotonicNs();
    pending_.push_back({cue, now + static_cast<int64_t>(std::max(inMs, 0.0) * 1e6)});
    lastCueNs_ = now;
    if (!feeder_.isActive()) {
        // The stream has run dry since the last cue, or never ran: it starts
        // with a little silence, which is what it clips if anything.
        std::vector<int16_t> silence;
        write(silence, static_cast<size_t>(kAheadMs * kSampleRate / 1000));
        feeder_.start();
    }
    feed();
}

void QtSound::withdrawAhead()
{
    pending_.clear();
}

void QtSound::mixIn(Cue cue, size_t at)
{
    const QByteArray& samples = tones_[static_cast<size_t>(cue)];
    const size_t count = static_cast<size_t>(samples.size()) / sizeof(int16_t);
    if (ahead_.size() < at + count) ahead_.resize(at + count, 0);
    for (size_t i = 0; i < count; ++i) {
        int16_t s;
        std::memcpy(&s, samples.constData() + i * sizeof s, sizeof s);
        ahead_[at + i] = static_cast<int16_t>(std::clamp(ahead_[at + i] + s, -32768, 32767));
    }
}

void QtSound::write(std::vector<int16_t>& samples, size_t count)
{
    if (count == 0 || !stream_) return;
    if (samples.size() < count) samples.resize(count, 0);
    stream_->write(reinterpret_cast<const char*>(samples.data()), static_cast<qint64>(count * sizeof(int16_t)));
    samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(count));
    written_ += static_cast<int64_t>(count);
}

void QtSound::feed()
{
    const int64_t now = monotonicNs();
    // How long until the next sample written is heard, and how many samples
    // bring the output up to kAheadMs ahead.
    const double delayMs = reportedLatencyMs();
    // That delay comes from the server's timing reports, which may lag; what
    // the server asks for says on its own when its buffer runs low.
    const double bufferedMs =
        static_cast<double>(sink_->bufferSize() - sink_->bytesFree()) / sizeof(int16_t) * 1000 / kSampleRate;
    const double shortMs = std::max(kAheadMs - delayMs, kLeastBufferedMs - bufferedMs);
    const auto count = static_cast<size_t>(std::max(shortMs, 0.0) * kSampleRate / 1000);
    // Each cue whose moment falls within what is written now, or has passed,
    // takes its place.
    for (auto p = pending_.begin(); p != pending_.end();) {
        const double inMs = static_cast<double>(p->dueNs - now) / 1e6 - delayMs;
        const auto at = static_cast<size_t>(std::max(inMs, 0.0) * kSampleRate / 1000);
        if (at < count || at == 0) {
            mixIn(p->cue, at);
            p = pending_.erase(p);
        } else {
            ++p;
        }
    }
    write(ahead_, count);
    // Once nothing is near, the stream may run dry. An output that stopped
    // taking samples is let go too, after a while.
    const int64_t idleNs = now - lastCueNs_;
    if (pending_.empty() && idleNs > int64_t{kKeepFedMs} * 1000000 &&
        (ahead_.empty() || idleNs > 4 * int64_t{kKeepFedMs} * 1000000)) {
        ahead_.clear();
        feeder_.stop();
    }
}

} // namespace hn::ui
