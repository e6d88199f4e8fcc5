#pragma once
// Reading the desktop's font configuration takes a few milliseconds of parsing
// before the first text can be measured. It needs nothing from the toolkit, so
// it runs on a thread of its own while the application is being set up.

#include <thread>

namespace hn::ui {

class FontConfigurationReader {
public:
    // Starts reading at once; call it first thing in main().
    FontConfigurationReader();
    // Waits for the reading, if it was not waited for already.
    ~FontConfigurationReader();
    FontConfigurationReader(const FontConfigurationReader&) = delete;
    FontConfigurationReader& operator=(const FontConfigurationReader&) = delete;

    // Returns once the configuration is read. Call it before the first font
    // is looked up, so that the toolkit finds the configuration in place
    // instead of reading it a second time.
    void wait();

private:
    std::thread reading_;
};

} // namespace hn::ui
