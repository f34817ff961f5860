#pragma once
// Which of the installed text-recognition models to read with: the languages
// of the user's locale whose model is installed, then English, which is read
// whatever the locale (code, addresses and most interface text are in it).
#include <QString>
#include <QStringList>

namespace stashwell {

// The locale's languages as glibc orders them for messages: the LANGUAGE
// list (honoured only when the locale is not "C" or "POSIX"), then the first
// of LC_ALL, LC_MESSAGES and LANG that is set.
struct LocaleLanguages {
    QString languageList;  // LANGUAGE, e.g. "fr:de"
    QString locale;        // LC_ALL, LC_MESSAGES or LANG, e.g. "de_DE.UTF-8"

    static LocaleLanguages fromEnvironment();
};

// The model of a locale such as "de_DE.UTF-8", "sr_RS@latin" or "pt": the
// most specific entry of the table that matches; empty when there is none.
QString recognitionModelFor(const QString& locale);

// The models to load, best first, each once, joined as Tesseract takes
// them ("deu+eng"). `installed` lists the models the engine can load.
QString recognitionLanguages(const LocaleLanguages& languages, const QStringList& installed);

}  // namespace stashwell
