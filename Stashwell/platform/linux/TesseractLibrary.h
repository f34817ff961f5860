#pragma once
// Tesseract's C interface, loaded on first use rather than when the program
// starts: the engine and what it pulls in (Leptonica, the image codecs, curl,
// OpenMP) would cost every start, a second start that only hands a link over
// included, while most runs never read an image.
#include <tesseract/capi.h>

#include <QString>

namespace stashwell {

struct TesseractLibrary {
    decltype(&TessBaseAPICreate) create;
    decltype(&TessBaseAPIDelete) destroy;
    decltype(&TessBaseAPIInit2) init;
    decltype(&TessBaseAPIEnd) end;
    decltype(&TessBaseAPISetPageSegMode) setPageSegMode;
    decltype(&TessBaseAPISetImage) setImage;
    decltype(&TessBaseAPISetSourceResolution) setSourceResolution;
    decltype(&TessBaseAPIRecognize) recognize;
    decltype(&TessBaseAPIClear) clear;
    decltype(&TessBaseAPIGetIterator) iterator;
    decltype(&TessResultIteratorDelete) deleteIterator;
    decltype(&TessResultIteratorNext) next;
    decltype(&TessResultIteratorGetUTF8Text) text;
    decltype(&TessResultIteratorGetPageIteratorConst) pageIterator;
    decltype(&TessPageIteratorIsAtBeginningOf) isAtBeginningOf;
    decltype(&TessPageIteratorBoundingBox) boundingBox;
    decltype(&TessDeleteText) deleteText;
    decltype(&TessBaseAPIGetAvailableLanguagesAsVector) availableLanguages;
    decltype(&TessDeleteTextArray) deleteTextArray;
    // OpenMP's per-thread limits, from the runtime Tesseract was built with;
    // none when it runs without OpenMP.
    void (*setMaxActiveLevels)(int) = nullptr;
    void (*setNumThreads)(int) = nullptr;

    // The library, loaded and resolved on the first call; nullptr when it
    // cannot be, with the reason in `failure`. Safe from any thread.
    static const TesseractLibrary* load(QString* failure);
};

}  // namespace stashwell
