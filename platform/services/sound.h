#pragma once
// The sound cues on the machine's default audio output, through Qt
// Multimedia. The sounds are made here, as short tones, so nothing is read
// from disk. The output is opened when the first cue plays (the cues are off
// by default) and kept open, so that a cue starts with the next audio
// period; a machine with no output device stays silent and says nothing.

#include "game/services.h"

#include <QByteArray>

#include <array>
#include <memory>

class QAudioSink;
class QIODevice;
class QMediaDevices;

namespace hn::ui {

class QtSound : public SoundPlayer {
public:
    QtSound();
    ~QtSound() override;
    QtSound(const QtSound&) = delete;
    QtSound& operator=(const QtSound&) = delete;

    void play(Cue cue) override;
    // True once an output was found and opened.
    bool open();
    // The output's own latency as it reports it (its buffer), in ms; 0 when none.
    double reportedLatencyMs() const;

    static constexpr int kSampleRate = 48000;
    // The samples of a cue: 16-bit mono at kSampleRate.
    static QByteArray tone(Cue cue);

private:
    bool tried_ = false;
    std::unique_ptr<QMediaDevices> devices_;
    std::unique_ptr<QAudioSink> sink_;
    QIODevice* stream_ = nullptr;
    std::array<QByteArray, 4> tones_;
};

} // namespace hn::ui
