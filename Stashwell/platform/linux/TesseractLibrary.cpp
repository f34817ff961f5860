#include "platform/linux/TesseractLibrary.h"

#include <dlfcn.h>

namespace stashwell {

namespace {

struct Loaded {
    TesseractLibrary library{};
    QString failure;
    bool ok = false;
};

template <typename Function>
bool resolve(void* handle, const char* name, Function& function, QString& failure) {
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    if (!function) failure = QStringLiteral("%1 is missing from the library").arg(QLatin1String(name));
    return function != nullptr;
}

Loaded open() {
    Loaded loaded;
    // Kept loaded for the rest of the process: the engine it makes lives as long.
    void* handle = ::dlopen(STASHWELL_TESSERACT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        loaded.failure = QString::fromLocal8Bit(::dlerror());
        return loaded;
    }
    TesseractLibrary& l = loaded.library;
    QString& f = loaded.failure;
    loaded.ok = resolve(handle, "TessBaseAPICreate", l.create, f) &&
                resolve(handle, "TessBaseAPIDelete", l.destroy, f) &&
                resolve(handle, "TessBaseAPIInit2", l.init, f) &&
                resolve(handle, "TessBaseAPIEnd", l.end, f) &&
                resolve(handle, "TessBaseAPISetPageSegMode", l.setPageSegMode, f) &&
                resolve(handle, "TessBaseAPISetImage", l.setImage, f) &&
                resolve(handle, "TessBaseAPISetSourceResolution", l.setSourceResolution, f) &&
                resolve(handle, "TessBaseAPIRecognize", l.recognize, f) &&
                resolve(handle, "TessBaseAPIClear", l.clear, f) &&
                resolve(handle, "TessBaseAPIGetIterator", l.iterator, f) &&
                resolve(handle, "TessResultIteratorDelete", l.deleteIterator, f) &&
                resolve(handle, "TessResultIteratorNext", l.next, f) &&
                resolve(handle, "TessResultIteratorGetUTF8Text", l.text, f) &&
                resolve(handle, "TessResultIteratorGetPageIteratorConst", l.pageIterator, f) &&
                resolve(handle, "TessPageIteratorIsAtBeginningOf", l.isAtBeginningOf, f) &&
                resolve(handle, "TessPageIteratorBoundingBox", l.boundingBox, f) &&
                resolve(handle, "TessDeleteText", l.deleteText, f) &&
                resolve(handle, "TessBaseAPIGetAvailableLanguagesAsVector", l.availableLanguages, f) &&
                resolve(handle, "TessDeleteTextArray", l.deleteTextArray, f);
    // The library's own dependencies are searched too: OpenMP comes with it.
    l.setMaxActiveLevels = reinterpret_cast<void (*)(int)>(::dlsym(handle, "omp_set_max_active_levels"));
    l.setNumThreads = reinterpret_cast<void (*)(int)>(::dlsym(handle, "omp_set_num_threads"));
    return loaded;
}

}  // namespace

const TesseractLibrary* TesseractLibrary::load(QString* failure) {
    static const Loaded loaded = open();
    if (!loaded.ok && failure) *failure = loaded.failure;
    return loaded.ok ? &loaded.library : nullptr;
}

}  // namespace stashwell
