// bench_sound [--drills N]: how closely the sound cue's tick starts with the
// number it marks in the flash-arithmetic drill.
//
// The benchmark starts a PulseAudio server of its own, with one null sink
// ("bench") and nothing else, in a temporary runtime folder, and points the
// program's audio at it (PULSE_SERVER, PULSE_SINK). It records that sink's
// monitor in this process through libpulse, runs the real drill in its real
// window on Qt's offscreen platform with the program's frame clock and the
// sound cues on (the program's own QtSound through SoundCues, wired as the
// settings menu wires them), and finds each tick's onset in the recording:
// the first sample above a threshold after at least kQuietMs of silence.
//
// Every moment is on CLOCK_MONOTONIC, in nanoseconds:
// - the number's first frame: when the window's repaint that first shows the
//   number is done (DrillWindow::numberDrawn), as bench_drill takes it;
// - the cue written: when the drill hands the tick to the sound cues;
// - the tick's onset: when the null sink plays the tick's first loud sample.
//   A null sink plays a sample when its own clock (PulseAudio's rtclock, the
//   same monotonic clock) reaches it; it renders ahead of that by its
//   latency, and its monitor hands each block on as it is rendered. Every few
//   milliseconds the benchmark asks the server for the record stream's timing
//   (pa_stream_update_timing_info) and takes its raw answer: at the server's
//   moment of answering, how far the recording had been written, the
//   source's latency (what it held before that) and the monitored sink's
//   latency (how long after its monitor hands a sample on the sink plays it).
//   So each answer says when one frame of the recording played: the sink's
//   reported latency is compensated there. What the program's own stream
//   keeps queued before the sink is part of the figure, as a player hears it.
//   The server answers on the realtime clock, turned into the monotonic one
//   at the answer's arrival. A frame's moment is the median, over the
//   answers within half a second of it, of what they say once each is
//   carried to that frame at the sink's rate: here the null sink's samples
//   gain about 0.14 ms a second on the monotonic clock (it seems to count
//   its blocks in whole microseconds), which a mapping from afar would miss.
//
// The figure is onset − first frame: positive when the tick comes after the
// number is on screen. The log also gives the sound path alone (written to
// onset) and the latencies PulseAudio reports for the sink and the program's
// stream. Where no server can be started, the row says why and the benchmark
// exits 0; a watchdog ends it with such a row if anything hangs.

#include "bench/bench_common.h"
#include "bench/drill_rig.h"

#include "drills/sound_cues.h"
#include "platform/controls/units.h"
#include "platform/drills/drill_actions.h"
#include "platform/services/sound.h"

#include <QApplication>

#include <pulse/pulseaudio.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const char* const kFigure = "sound cue onset after the number's first frame";
const char* const kUnit = " (ms, median / p99 / max)";
const char* const kTarget = "<= 10 (median)";
// A sample louder than this (about -40 dBFS) is sound; the null sink is
// digitally silent between cues.
constexpr double kThreshold = 0.01;
// The silence that must come before an onset: longer than a fade between two
// notes of a chime, shorter than the gap between two ticks.
constexpr double kQuietMs = 10;

void notMeasured(const std::string& why)
{
    bench::row(std::string(kFigure) + kUnit, "not measured: " + why, kTarget, "-", "-");
}

// The server's pid and folder, for the watchdog, which may have to end the
// server from its own thread.
std::atomic<pid_t> serverPid{-1};
std::string serverFolder;

// A PulseAudio server with one null sink, in a runtime folder of its own.
class PulseServer {
public:
    PulseServer() = default;
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;
    ~PulseServer() { stop(); }

    // Starts the server; returns why it could not, or nothing once its
    // socket is there.
    std::optional<std::string> start()
    {
        char pattern[] = "/tmp/hn-bench-sound-XXXXXX";
        if (!mkdtemp(pattern)) return std::string("no temporary folder: ") + std::strerror(errno);
        folder_ = pattern;
        serverFolder = folder_;
        // The client library must never start a server of its own elsewhere.
        std::ofstream(folder_ + "/client.conf") << "autospawn = no\n";

        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0) env.emplace_back(*e);
        env.push_back("XDG_RUNTIME_DIR=" + folder_);
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<std::string> args = {"pulseaudio",
                                         "-n",
                                         "--daemonize=no",
                                         "--exit-idle-time=-1",
                                         "--log-target=stderr",
                                         "-L",
                                         "module-null-sink sink_name=bench",
                                         "-L",
                                         "module-native-protocol-unix"};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        const std::string log = folder_ + "/server.log";
        posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
        pid_t pid = -1;
        const int failed = posix_spawnp(&pid, "pulseaudio", &files, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&files);
        if (failed)
            return std::string("pulseaudio could not be started (") + std::strerror(failed) +
                   "; tools/setup/deps.sh --bench installs it)";
        pid_ = pid;
        serverPid = pid;

        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                serverPid = -1;
                return "pulseaudio stopped at its start: " + lastLine(log);
            }
            if (std::filesystem::exists(socket())) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return "pulseaudio gave no socket within 10 s: " + lastLine(log);
    }

    void stop()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            for (int i = 0; i < 150 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (waitpid(pid_, &status, WNOHANG) == 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
            }
            pid_ = -1;
            serverPid = -1;
        }
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
            folder_.clear();
        }
    }

    const std::string& folder() const { return folder_; }
    std::string socket() const { return folder_ + "/pulse/native"; }
    std::string address() const { return "unix:" + socket(); }

private:
    static std::string lastLine(const std::string& path)
    {
        std::ifstream in(path);
        std::string line, last;
        while (std::getline(in, line))
            if (!line.empty()) last = line;
        return last.empty() ? "(nothing in its log)" : last;
    }

    std::string folder_;
    pid_t pid_ = -1;
};

// Records the null sink's monitor on libpulse's own thread, finds the onsets
// as the samples come, and keeps the server's timing answers as marks: a
// frame of the recording and the moment it played.
class MonitorRecorder {
public:
    struct Mark {
        int64_t frame;    // index of a frame in the recording
        int64_t playedNs; // when that frame played on the sink, CLOCK_MONOTONIC
    };
    struct Latencies {
        double sinkMs = NAN; // the null sink's latency as it reports it
        double sinkConfiguredMs = NAN;
        double streamBufferMs = NAN; // the program's stream: queued in the server
        double streamSinkMs = NAN;   // the program's stream: the sink's part
    };

    MonitorRecorder() = default;
    MonitorRecorder(const MonitorRecorder&) = delete;
    MonitorRecorder& operator=(const MonitorRecorder&) = delete;
    ~MonitorRecorder() { stop(); }

    std::optional<std::string> start(const std::string& server)
    {
        loop_ = pa_threaded_mainloop_new();
        if (!loop_) return "no libpulse main loop";
        context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "hoshinagi sound bench");
        pa_context_set_state_callback(
            context_,
            [](pa_context*, void* loop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0); },
            loop_);
        if (pa_context_connect(context_, server.c_str(), PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return std::string("cannot reach the server: ") + pa_strerror(pa_context_errno(context_));
        if (pa_threaded_mainloop_start(loop_) < 0) return "the libpulse thread did not start";
        Lock lock(loop_);
        if (!waitFor([this] { return pa_context_get_state(context_) == PA_CONTEXT_READY; },
                     [this] { return !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)); }))
            return std::string("cannot connect to the server: ") + pa_strerror(pa_context_errno(context_));

        // The monitor's own format, so that nothing is converted on the way.
        pa_sample_spec format{PA_SAMPLE_S16LE, 44100, 2};
        stream_ = pa_stream_new(context_, "monitor", &format, nullptr);
        if (!stream_) return "no record stream";
        pa_stream_set_state_callback(
            stream_,
            [](pa_stream*, void* loop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0); },
            loop_);
        pa_stream_set_read_callback(
            stream_, [](pa_stream* s, size_t, void* self) { static_cast<MonitorRecorder*>(self)->read(s); }, this);
        // The recording asks the sink for a latency of its own, 25 ms: left
        // alone, a null sink renders two seconds ahead, and once a stream
        // asks for less the reported timing of the monitor takes seconds to
        // catch up. The program's stream asks for less than 25 ms, so it
        // still sets the sink's latency, as on a real machine.
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.tlength = attr.prebuf = attr.minreq = static_cast<uint32_t>(-1);
        attr.fragsize = static_cast<uint32_t>(pa_usec_to_bytes(25000, &format));
        const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_FIX_FORMAT | PA_STREAM_FIX_RATE |
                                                          PA_STREAM_FIX_CHANNELS | PA_STREAM_ADJUST_LATENCY);
        if (pa_stream_connect_record(stream_, "bench.monitor", &attr, flags) < 0)
            return std::string("cannot record bench.monitor: ") + pa_strerror(pa_context_errno(context_));
        if (!waitFor([this] { return pa_stream_get_state(stream_) == PA_STREAM_READY; },
                     [this] { return !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_)); }))
            return std::string("cannot record bench.monitor: ") + pa_strerror(pa_context_errno(context_));
        sampleFormat_ = *pa_stream_get_sample_spec(stream_);
        if (sampleFormat_.format != PA_SAMPLE_S16LE && sampleFormat_.format != PA_SAMPLE_FLOAT32LE)
            return std::string("the monitor records in ") + pa_sample_format_to_string(sampleFormat_.format) +
                   ", which this benchmark does not read";
        quietFrames_ = static_cast<int64_t>(kQuietMs * sampleFormat_.rate / 1000);
        quietRun_ = quietFrames_;
        return std::nullopt;
    }

    void stop()
    {
        if (!loop_) return;
        pa_threaded_mainloop_stop(loop_);
        if (stream_) {
            pa_stream_disconnect(stream_);
            pa_stream_unref(stream_);
            stream_ = nullptr;
        }
        if (context_) {
            pa_context_disconnect(context_);
            pa_context_unref(context_);
            context_ = nullptr;
        }
        pa_threaded_mainloop_free(loop_);
        loop_ = nullptr;
    }

    int rate() const { return static_cast<int>(sampleFormat_.rate); }
    int channels() const { return sampleFormat_.channels; }

    // The latest moment the recording is known to have reached, 0 before any.
    int64_t reachedNs()
    {
        Lock lock(loop_);
        return marks_.empty() ? 0 : marks_.back().playedNs;
    }

    // True once the marks of the last half second map to the clock within
    // a few tenths of a millisecond of each other. Until the program's stream
    // sets the sink's latency, the sink renders whole seconds ahead, and for
    // a while after that change the reported latency lags the recording.
    bool steady()
    {
        Lock lock(loop_);
        const int64_t span = rate() / 2;
        if (marks_.size() < 20 || marks_.back().frame < span) return false;
        double lowest = INFINITY, highest = -INFINITY;
        int count = 0;
        for (auto c = marks_.rbegin(); c != marks_.rend() && c->frame >= marks_.back().frame - span; ++c, ++count) {
            const double base = static_cast<double>(c->playedNs) - framesNs(c->frame);
            lowest = std::min(lowest, base);
            highest = std::max(highest, base);
        }
        return count >= 20 && highest - lowest < 0.3e6;
    }

    // Asks the server for the latencies it reports now: the sink's, and those
    // of the program's playback stream (every sink input but none of ours).
    Latencies latencies()
    {
        Latencies l;
        Lock lock(loop_);
        ask<pa_sink_info>(
            [](pa_context* c, auto reply, void* a) { return pa_context_get_sink_info_by_name(c, "bench", reply, a); },
            [&l](const pa_sink_info& i) {
                l.sinkMs = static_cast<double>(i.latency) / 1000.0;
                l.sinkConfiguredMs = static_cast<double>(i.configured_latency) / 1000.0;
            });
        ask<pa_sink_input_info>(
            [](pa_context* c, auto reply, void* a) { return pa_context_get_sink_input_info_list(c, reply, a); },
            [&l](const pa_sink_input_info& i) {
                l.streamBufferMs = static_cast<double>(i.buffer_usec) / 1000.0;
                l.streamSinkMs = static_cast<double>(i.sink_usec) / 1000.0;
            });
        return l;
    }

    // After stop(): the onsets (frame indices) and the timing marks.
    const std::vector<int64_t>& onsets() const { return onsets_; }
    const std::vector<Mark>& marks() const { return marks_; }
    // The last loud frame of each sound that an onset starts.
    const std::vector<int64_t>& ends() const { return ends_; }
    int64_t holes() const { return holes_; }
    double loudest() const { return loudest_; }

    // The played moment of a frame: the median, over the marks within half a
    // second of it, of each mark's moment carried to the frame at the
    // recording's rate.
    double playedNs(int64_t frame) const
    {
        const int64_t span = rate() / 2;
        std::vector<double> bases;
        const auto first = std::lower_bound(marks_.begin(), marks_.end(), frame - span,
                                            [](const Mark& c, int64_t f) { return c.frame < f; });
        for (auto c = first; c != marks_.end() && c->frame <= frame + span; ++c)
            bases.push_back(static_cast<double>(c->playedNs) - framesNs(c->frame));
        if (bases.empty()) return NAN;
        return bench::median(bases) + framesNs(frame);
    }

    // How far the marks' own moments stray from the mapping around them
    // from `fromFrame` on, in ms (the 99th percentile): a check of the mapping.
    double spreadMs(int64_t fromFrame) const
    {
        std::vector<double> off;
        for (const Mark& c : marks_)
            if (c.frame >= fromFrame)
                off.push_back(std::abs(static_cast<double>(c.playedNs) - playedNs(c.frame)) / 1e6);
        return bench::percentile(off, 99);
    }

    // The frames recorded so far.
    int64_t frames()
    {
        Lock lock(loop_);
        return frames_;
    }

private:
    class Lock {
    public:
        explicit Lock(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
        ~Lock() { pa_threaded_mainloop_unlock(loop_); }

    private:
        pa_threaded_mainloop* loop_;
    };

    double framesNs(int64_t frames) const { return static_cast<double>(frames) * 1e9 / sampleFormat_.rate; }

    // Waits, with the loop locked, until `ready` or `failed`, five seconds at
    // most: the server may be gone, and nothing here may hang.
    template <class Ready, class Failed> bool waitFor(Ready ready, Failed failed)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!ready()) {
            if (failed() || std::chrono::steady_clock::now() > deadline) return false;
            pa_threaded_mainloop_unlock(loop_);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            pa_threaded_mainloop_lock(loop_);
        }
        return true;
    }

    // Asks the server for something with `start` and hands each answer to
    // `take`, with the loop locked.
    template <class Info, class Start, class Take> void ask(Start start, Take take)
    {
        struct Asking {
            Take* take;
            bool done = false;
        } asking{&take};
        pa_operation* o = start(
            context_,
            [](pa_context*, const Info* i, int eol, void* a) {
                auto* asking = static_cast<Asking*>(a);
                if (eol)
                    asking->done = true;
                else if (i)
                    (*asking->take)(*i);
            },
            &asking);
        if (!o) return;
        waitFor([&] { return asking.done; }, [&] { return pa_operation_get_state(o) == PA_OPERATION_CANCELLED; });
        pa_operation_unref(o);
    }

    // On libpulse's thread, with the loop locked.
    void read(pa_stream* s)
    {
        const size_t frameBytes = pa_frame_size(&sampleFormat_);
        while (pa_stream_readable_size(s) > 0) {
            const void* data = nullptr;
            size_t bytes = 0;
            if (pa_stream_peek(s, &data, &bytes) < 0 || bytes == 0) break;
            const auto frames = static_cast<int64_t>(bytes / frameBytes);
            if (!data) {
                // A hole in the recording: its length is known, its sound is not.
                ++holes_;
                quietRun_ = 0;
            } else {
                for (int64_t f = 0; f < frames; ++f) {
                    double level = 0;
                    for (int c = 0; c < sampleFormat_.channels; ++c) {
                        const size_t at = static_cast<size_t>(f) * frameBytes;
                        double v;
                        if (sampleFormat_.format == PA_SAMPLE_S16LE) {
                            int16_t sample;
                            std::memcpy(&sample, static_cast<const char*>(data) + at + c * 2, 2);
                            v = sample / 32768.0;
                        } else {
                            float sample;
                            std::memcpy(&sample, static_cast<const char*>(data) + at + c * 4, 4);
                            v = sample;
                        }
                        level = std::max(level, std::abs(v));
                    }
                    loudest_ = std::max(loudest_, level);
                    if (level > kThreshold) {
                        if (quietRun_ >= quietFrames_) onsets_.push_back(frames_ + f);
                        if (!onsets_.empty()) lastLoud_ = frames_ + f;
                        if (ends_.size() < onsets_.size()) ends_.resize(onsets_.size());
                        if (!ends_.empty()) ends_.back() = lastLoud_;
                        quietRun_ = 0;
                    } else {
                        ++quietRun_;
                    }
                }
            }
            frames_ += frames;
            pa_stream_drop(s);
        }
        // One timing question at a time, asked again as soon as answered, so
        // that every few milliseconds of the recording have their own.
        if (!asking_) {
            if (pa_operation* o = pa_stream_update_timing_info(s, timed, this)) {
                asking_ = true;
                pa_operation_unref(o);
            }
        }
    }

    // The server's answer: at the moment it gives (its own clock reading,
    // on the realtime clock, taken when it answered), the recording's server
    // side had been written up to write_index; the source still held
    // source_usec before that, and the monitored sink plays sink_usec after
    // its monitor hands a sample on. So the frame at write_index played
    // source_usec - sink_usec before that moment. (libpulse's own stream time
    // adds the transport to both sides, which cancels.) The raw answer is
    // used rather than libpulse's interpolation, whose smoothing takes a
    // second or more to follow a change of the sink's latency.
    static void timed(pa_stream* s, int success, void* self)
    {
        auto* r = static_cast<MonitorRecorder*>(self);
        r->asking_ = false;
        const pa_timing_info* t = success ? pa_stream_get_timing_info(s) : nullptr;
        if (!t || t->write_index_corrupt || t->write_index < 0) return;
        timespec real{}, mono{};
        clock_gettime(CLOCK_REALTIME, &real);
        clock_gettime(CLOCK_MONOTONIC, &mono);
        const int64_t realToMono = (mono.tv_sec - real.tv_sec) * 1000000000LL + (mono.tv_nsec - real.tv_nsec);
        const int64_t answeredNs = t->timestamp.tv_sec * 1000000000LL + t->timestamp.tv_usec * 1000LL + realToMono;
        const int64_t aheadNs = (static_cast<int64_t>(t->source_usec) - static_cast<int64_t>(t->sink_usec)) * 1000;
        const int64_t frame = t->write_index / static_cast<int64_t>(pa_frame_size(&r->sampleFormat_));
        r->marks_.push_back({frame, answeredNs - aheadNs});
    }

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    pa_sample_spec sampleFormat_{};
    int64_t frames_ = 0;
    int64_t quietFrames_ = 0;
    int64_t quietRun_ = 0;
    int64_t holes_ = 0;
    bool asking_ = false;
    int64_t lastLoud_ = 0;
    std::vector<int64_t> ends_;
    double loudest_ = 0;
    std::vector<int64_t> onsets_;
    std::vector<Mark> marks_;
};

void pause(int ms)
{
    bench::waitUntil([] { return false; }, ms);
}

std::string triple(const std::vector<double>& ms)
{
    return bench::format("%.2f / %.2f / %.2f", bench::median(ms), bench::percentile(ms, 99), bench::maximum(ms));
}

// Ends a run that hangs, with a row that says so; the server goes with it.
void watch(std::atomic<bool>& done, int limitS)
{
    std::thread([&done, limitS] {
        for (int i = 0; i < limitS * 10 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (done) return;
        notMeasured(bench::format("the run took longer than %d s", limitS));
        if (const pid_t pid = serverPid; pid > 0) kill(pid, SIGKILL);
        std::error_code ignored;
        if (!serverFolder.empty()) std::filesystem::remove_all(serverFolder, ignored);
        _exit(0);
    }).detach();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int drills = 10;
    const char* dump = nullptr;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--drills") == 0) drills = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--dump") == 0) dump = argv[i + 1];
    }
    static std::atomic<bool> done{false};
    watch(done, 60 + drills * 30);

    // The server goes last, once Qt Multimedia's own connection to it has
    // been closed as the program ends: that connection belongs to a global
    // of Qt's, which outlives main(), and libpulse aborts when its server
    // vanishes under it. A handler registered before Qt makes that global
    // runs after its destruction.
    static PulseServer* running = nullptr;
    std::atexit([] { delete running; });
    running = new PulseServer;
    PulseServer& server = *running;
    if (const auto why = server.start()) {
        notMeasured(*why);
        return 0;
    }
    MonitorRecorder recorder;
    if (const auto why = recorder.start(server.address())) {
        notMeasured(*why);
        return 0;
    }
    std::fprintf(stderr, "server in %s; monitor recorded as %d Hz, %d channels\n", server.folder().c_str(),
                 recorder.rate(), recorder.channels());
    // The program's audio goes to this server's null sink, and nowhere else.
    setenv("PULSE_SERVER", server.address().c_str(), 1);
    setenv("PULSE_SINK", "bench", 1);
    setenv("PULSE_CLIENTCONFIG", (server.folder() + "/client.conf").c_str(), 1);

    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    hn::ui::installFonts();

    hn::ui::QtSound sound;
    bench::DrillRig rig;
    rig.program.game().services.sound = &sound;
    hn::SoundCues cues(rig.program.game());
    cues.setEnabled(true);
    hn::FlashDrill& drill = rig.drill;
    if (!sound.open()) {
        notMeasured("Qt Multimedia found no audio output on the benchmark's server");
        done = true;
        return 0;
    }
    const int64_t opened = bench::monotonicNs();
    pause(500);
    bench::waitUntil([&] { return recorder.steady(); }, 10000);
    std::fprintf(stderr, "the recording's timing %s %.0f ms after the output opened\n",
                 recorder.steady() ? "settled" : "had not settled", (bench::monotonicNs() - opened) / 1e6);
    const int64_t firstFrame = recorder.frames();

    // Every cue as the drill hands it in, and each number's first frame, by
    // its due moment on the frame clock, which names the number. The cues go
    // to the sound as the program sends them.
    struct Handed {
        hn::Cue cue;
        int64_t handedNs; // when the drill handed it in
        int64_t dueNs;    // when it is due
        double dueMs;     // the same on the frame clock
    };
    std::vector<Handed> handed;
    std::map<double, int64_t> drawn;
    rig.window.numberDrawn = [&] { drawn[drill.onsetDueMs()] = bench::monotonicNs(); };
    // The first frame of the number a cue is due with: the drill gave the
    // time left from its own reading of the clock, a few microseconds back.
    const auto drawnWith = [&drawn](const Handed& h) -> int64_t {
        const auto near = drawn.lower_bound(h.dueMs - 0.5);
        return near != drawn.end() && near->first < h.dueMs + 0.5 ? near->second : 0;
    };
    hn::ui::playDrillCues(cues, drill);
    drill.cue = [&, play = drill.cue](hn::Cue cue, double inMs) {
        const int64_t now = bench::monotonicNs();
        handed.push_back({cue, now, now + std::llround(inMs * 1e6), rig.clock.nowMs() + inMs});
        play(cue, inMs);
    };

    MonitorRecorder::Latencies reported;
    double delayMs = NAN;
    for (const bench::DrillSetting& s : bench::kDrillSettings) {
        for (int i = 0; i < drills; ++i) {
            rig.playUntilAnswering(s.settings);
            if (i == 0) {
                reported = recorder.latencies();
                delayMs = sound.reportedLatencyMs();
            }
            drill.answer(QStringLiteral("0"));
            // The verdict's chime ends before the next countdown, as for a player.
            pause(600);
        }
    }
    // Until the recording has passed the last cue by half a second.
    int64_t last = 0;
    for (const Handed& h : handed)
        last = std::max(last, h.dueNs);
    bench::waitUntil([&] { return recorder.reachedNs() > last + 500000000; }, 5000);
    recorder.stop();

    // Each cue's onset: the first from a little before its due moment on,
    // before the next cue's due moment less the same.
    std::vector<double> onsetNs;
    for (int64_t frame : recorder.onsets())
        onsetNs.push_back(recorder.playedNs(frame));
    constexpr double kEarlyNs = 30e6;
    std::sort(handed.begin(), handed.end(), [](const Handed& a, const Handed& b) { return a.dueNs < b.dueNs; });
    std::vector<double> onsetOf(handed.size(), NAN);
    size_t next = 0;
    for (size_t c = 0; c < handed.size(); ++c) {
        const double from = static_cast<double>(handed[c].dueNs) - kEarlyNs;
        const double until = c + 1 < handed.size() ? static_cast<double>(handed[c + 1].dueNs) - kEarlyNs : INFINITY;
        while (next < onsetNs.size() && onsetNs[next] < from)
            ++next;
        if (next < onsetNs.size() && onsetNs[next] < until) onsetOf[c] = onsetNs[next++];
    }

    if (dump) {
        // Every timing mark, onset and cue, for a closer look.
        std::ofstream out(dump);
        for (const auto& m : recorder.marks())
            out << "mark\t" << m.frame << '\t' << m.playedNs << '\n';
        for (size_t i = 0; i < onsetNs.size(); ++i)
            out << "onset\t" << recorder.onsets()[i] << '\t' << static_cast<int64_t>(onsetNs[i]) << '\t'
                << recorder.ends()[i] << '\n';
        for (const Handed& h : handed)
            out << "cue\t" << static_cast<int>(h.cue) << '\t' << h.handedNs << '\t' << h.dueNs << '\t' << drawnWith(h)
                << '\n';
    }

    std::vector<double> late, afterDue, frameAfterDue, ahead;
    int ticks = 0;
    for (size_t c = 0; c < handed.size(); ++c) {
        if (handed[c].cue != hn::Cue::Tick) continue;
        ++ticks;
        const int64_t frame = drawnWith(handed[c]);
        if (frame == 0 || std::isnan(onsetOf[c])) continue;
        const double due = static_cast<double>(handed[c].dueNs);
        late.push_back((onsetOf[c] - static_cast<double>(frame)) / 1e6);
        afterDue.push_back((onsetOf[c] - due) / 1e6);
        frameAfterDue.push_back((static_cast<double>(frame) - due) / 1e6);
        ahead.push_back((due - static_cast<double>(handed[c].handedNs)) / 1e6);
    }
    std::fprintf(stderr, "%d ticks, %zu found with their frames; %zu cues, %zu onsets heard\n", ticks, late.size(),
                 handed.size(), onsetNs.size());
    std::fprintf(stderr, "recording: %zu timing marks, %lld holes, loudest %.3f, mapping within %.3f ms (p99)\n",
                 recorder.marks().size(), static_cast<long long>(recorder.holes()), recorder.loudest(),
                 recorder.spreadMs(firstFrame));
    std::fprintf(stderr,
                 "reported during the first drill: sink latency %.2f ms (configured %.2f), "
                 "program's stream %.2f ms queued + %.2f ms sink; the program's own delay estimate %.2f ms\n",
                 reported.sinkMs, reported.sinkConfiguredMs, reported.streamBufferMs, reported.streamSinkMs, delayMs);
    if (!late.empty()) {
        std::fprintf(stderr, "tick onset after its due moment (ms, median / p99 / max): %s (min %.2f)\n",
                     triple(afterDue).c_str(), *std::min_element(afterDue.begin(), afterDue.end()));
        std::fprintf(stderr, "first frame after its due moment (ms, median / p99 / max): %s\n",
                     triple(frameAfterDue).c_str());
        std::fprintf(stderr, "tick handed in ahead of its moment (ms, median / min): %.2f / %.2f\n",
                     bench::median(ahead), *std::min_element(ahead.begin(), ahead.end()));
    }
    done = true;
    if (late.empty()) {
        notMeasured(bench::format("no tick was found in the recording (%zu onsets)", onsetNs.size()));
        return 0;
    }
    bench::row(bench::format("%s, %zu ticks%s", kFigure, late.size(), kUnit), triple(late), kTarget, "-", "-");
    return 0;
}
