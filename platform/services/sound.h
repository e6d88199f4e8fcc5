#pragma once
// The sound cues on the machine's default audio output, through Qt
// Multimedia. The sounds are made here, as short tones, so nothing is read
// from disk. The output is opened when the first cue plays (the cues are off
// by default) and kept open; a machine with no output device stays silent
// and says nothing.
//
// While cues are near, the output is kept fed with silence a little ahead of
// what it plays, so that it never runs dry: a stream that has run dry
// starts again wherever the sound server happens to be, and may clip the
// start of the cue that wakes it. A cue handed in ahead of its moment is
// written into that silence where it will be heard at the moment, by the
// delay the output reports; one handed in late or at once goes after what
// is already queued.

#include "game/services.h"

#include <QByteArray>
#include <QTimer>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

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
    void playIn(Cue cue, double inMs) override;
    double leadMs() const override { return kLeadMs; }
    void withdrawAhead() override;
    // True once an output was found and opened.
    bool open();
    // How long from now a sample written now will be heard, as the output
    // reports it, in ms; 0 when there is no output.
    double reportedLatencyMs() const;

    static constexpr int kSampleRate = 48000;
    // How far ahead of what is heard the output is kept fed, and how often
    // it is topped up: enough that a few late turns of the event loop, or of
    // the sound library's own thread on a busy machine, do not let it run dry.
    static constexpr double kAheadMs = 60;
    static constexpr int kFeedEveryMs = 5;
    // The least the server's own buffer is let fall to, whatever the delay
    // it reports.
    static constexpr double kLeastBufferedMs = 8;
    // A cue handed in at least this long before its moment is heard on it.
    static constexpr double kLeadMs = kAheadMs + 3 * kFeedEveryMs;
    // How long the output is kept fed after the last cue: longer than the
    // gaps between the cues of a drill, so that a drill's cues meet a stream
    // that is running.
    static constexpr int kKeepFedMs = 3000;
    // The samples of a cue: 16-bit mono at kSampleRate.
    static QByteArray tone(Cue cue);

private:
    struct Pending {
        Cue cue;
        int64_t dueNs; // on the monotonic clock
    };
    void feed();
    void mixIn(Cue cue, size_t at);
    // Writes the first `count` of `samples` (silence beyond their end) and
    // takes them off.
    void write(std::vector<int16_t>& samples, size_t count);

    bool tried_ = false;
    std::unique_ptr<QMediaDevices> devices_;
    std::unique_ptr<QAudioSink> sink_;
    QIODevice* stream_ = nullptr;
    std::array<QByteArray, 4> tones_;
    QTimer feeder_;
    // Cues handed in ahead whose place in the stream is not fixed yet.
    std::vector<Pending> pending_;
    // What comes next in the stream from the next sample written on: the cues
    // placed there, silence elsewhere.
    std::vector<int16_t> ahead_;
    int64_t written_ = 0; // samples
    int64_t lastCueNs_ = 0;
};

} // namespace hn::ui
