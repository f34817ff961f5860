/*
 * Turns the locale settings into the model string for the engine. fromEnvironment() collects the
 * variables, recognitionLanguages() walks the resulting locales in order of preference, and
 * recognitionModelFor() looks each one up in a table built once, on first use.
 */
#include "platform/linux/RecognitionLanguages.h"

#include <QHash>

namespace stashwell {

namespace {

// One "key model" pair a line, generated from recognition-languages.txt.
const QHash<QString, QString>& modelTable() {
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> entries;
        static const char* const pairs[][2] = {
#include "platform/linux/RecognitionLanguageTable.inc"
        };
        // If a key occurs twice, the later pair replaces the earlier one.
        for (const auto& pair : pairs) entries.insert(QLatin1String(pair[0]), QLatin1String(pair[1]));
        return entries;
    }();
    return table;
}

const QString english = QStringLiteral("eng");

}  // namespace

LocaleLanguages LocaleLanguages::fromEnvironment() {
    LocaleLanguages languages;
    languages.languageList = qEnvironmentVariable("LANGUAGE");
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        languages.locale = qEnvironmentVariable(name);
        // A variable that is set but empty counts as unset, so the next one is tried.
        if (!languages.locale.isEmpty()) break;
    }
    return languages;
}

QString recognitionModelFor(const QString& locale) {
    // language[_territory][.codeset][@modifier]
    QString name = locale;
    QString modifier;
    // The modifier is cut off before the codeset, which stands in front of it. "sr_RS.UTF-8@latin"
    // becomes "sr_RS" and "@latin", tried as "sr_RS@latin", "sr@latin", "sr_RS" and "sr".
    if (const qsizetype at = name.indexOf(u'@'); at >= 0) {
        modifier = name.mid(at);
        name.truncate(at);
    }
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 0) name.truncate(dot);
    const QString language = name.section(u'_', 0, 0);
    const QHash<QString, QString>& table = modelTable();
    for (const QString& key : {name + modifier, language + modifier, name, language}) {
        if (const auto found = table.constFind(key); found != table.constEnd()) return *found;
    }
    return {};
}

QString recognitionLanguages(const LocaleLanguages& languages, const QStringList& installed) {
    QStringList locales;
    const bool plainLocale =
        languages.locale.isEmpty() || languages.locale == u"C" || languages.locale == u"POSIX";
    if (!plainLocale) locales = languages.languageList.split(u':', Qt::SkipEmptyParts);
    locales.append(languages.locale);
    QStringList models;
    for (const QString& locale : locales) {
        const QString model = recognitionModelFor(locale);
        // English is held back so that it comes last even if the person lists it first. Where
        // "de_AT" and "de" both map to an installed "deu", it is added once, giving "deu+eng".
        if (!model.isEmpty() && model != english && installed.contains(model) && !models.contains(model))
            models.append(model);
    }
    // Added without consulting installed, so the result is never empty.
    models.append(english);
    return models.join(u'+');
}

}  // namespace stashwell
