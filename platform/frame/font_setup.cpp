#include "platform/frame/font_setup.h"

#include <dlfcn.h>

namespace hn::ui {

namespace {

using InitFunction = int (*)();

// The toolkit's own font library, already loaded by the toolkit where it uses
// one; where it does not, there is nothing to read ahead.
InitFunction fontLibraryInit()
{
    void* library = dlopen("libfontconfig.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return nullptr;
    return reinterpret_cast<InitFunction>(dlsym(library, "FcInit"));
}

} // namespace

FontConfigurationReader::FontConfigurationReader()
{
    if (InitFunction init = fontLibraryInit()) reading_ = std::thread([init] { init(); });
}

FontConfigurationReader::~FontConfigurationReader()
{
    wait();
}

void FontConfigurationReader::wait()
{
    if (reading_.joinable()) reading_.join();
}

} // namespace hn::ui
