#include "platform/linux/TesseractRecognizer.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QPainter>

#include <pthread.h>
#include <thread>

namespace stashwell {
namespace {

QImage textImage(const QStringList& lines, QColor ink, QColor ground) {
    QImage image(900, 60 + 60 * lines.size(), QImage::Format_RGB32);
    image.fill(ground);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(28);
    painter.setFont(font);
    painter.setPen(ink);
    for (int i = 0; i < lines.size(); ++i) painter.drawText(30, 70 + 60 * i, lines[i]);
    return image;
}

TesseractRecognizer& engine() {
    static TesseractRecognizer recognizer(LocaleLanguages{QString(), QStringLiteral("C")});
    return recognizer;
}

TEST(TesseractRecognizerTest, ReadsLinesWithBoxesOnLightAndDarkGround) {
    const QStringList text{QStringLiteral("Quarterly report draft"), QStringLiteral("token abc123XYZ")};
    for (const auto& [ink, ground] : {std::pair{QColor(Qt::black), QColor(Qt::white)},
                                      std::pair{QColor(230, 230, 230), QColor(20, 20, 24)}}) {
        const auto recognized = engine().recognize(textImage(text, ink, ground));
        ASSERT_TRUE(recognized.ok()) << recognized.error().reason.toStdString();
        const std::vector<RecognizedLine>& lines = *recognized;
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].text, text[0]);
        EXPECT_EQ(lines[1].text, text[1]);
        for (const RecognizedLine& line : lines) {
            EXPECT_EQ(line.characterBoxes.size(), size_t(line.text.size()));
            EXPECT_GT(line.box.width(), 0.1);
            EXPECT_TRUE(QRectF(0, 0, 1, 1).contains(line.box));
        }
        // The first line lies above the second: the origin is at the bottom.
        EXPECT_GT(lines[0].box.y(), lines[1].box.y());
        // A word's characters lie inside its line, left to right.
        EXPECT_LT(lines[1].characterBoxes[6].x(), lines[1].characterBoxes[7].x());
        EXPECT_TRUE(lines[1].characterBoxes[5].isEmpty());  // the space
    }
}

// How many of this process's threads carry the name.
int threadsNamed(const QByteArray& name) {
    int count = 0;
    for (const QString& task :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name) ++count;
    }
    return count;
}

TEST(TesseractRecognizerTest, RecognitionStartsNoOpenMPThreads) {
    if (qEnvironmentVariableIsSet("OMP_THREAD_LIMIT"))
        GTEST_SKIP() << "OMP_THREAD_LIMIT is set, which would hide what this test looks for";
    // OpenMP starts its threads from the thread that enters a parallel
    // region, and a new thread takes its creator's name. They stay parked
    // until that thread ends, so counting before it ends finds them all.
    const QByteArray name = "ocr-worker";
    std::vector<RecognizedLine> lines;
    int helpers = -1;
    std::thread worker([&] {
        pthread_setname_np(pthread_self(), name.constData());
        auto recognized =
            engine().recognize(textImage({QStringLiteral("Quarterly report draft")}, Qt::black, Qt::white));
        if (recognized) lines = std::move(*recognized);
        helpers = threadsNamed(name) - 1;
    });
    worker.join();
    ASSERT_EQ(lines.size(), 1u);  // recognition ran through the engine's loops
    EXPECT_EQ(helpers, 0);
}

TEST(TesseractRecognizerTest, ReadsTheLocalesLanguagesWhoseModelsAreInstalledAndEnglish) {
    const QStringList installed{QStringLiteral("eng"),     QStringLiteral("deu"),      QStringLiteral("fra"),
                                QStringLiteral("chi_tra"), QStringLiteral("srp_latn"), QStringLiteral("nor"),
                                QStringLiteral("osd")};
    struct Case {
        const char* languageList;
        const char* locale;
        const char* models;
    };
    const Case cases[] = {
        {"", "de_DE.UTF-8", "deu+eng"},
        {"", "de_AT.UTF-8@euro", "deu+eng"},
        {"fr:de", "de_DE.UTF-8", "fra+deu+eng"},  // LANGUAGE first, the locale after
        {"", "en_GB.UTF-8", "eng"},
        {"", "es_ES.UTF-8", "eng"},  // Spanish is not installed here
        {"", "zh_TW.UTF-8", "chi_tra+eng"},
        {"", "zh_CN.UTF-8", "eng"},  // simplified Chinese is another model
        {"", "sr_RS@latin", "srp_latn+eng"},
        {"", "nb_NO.UTF-8", "nor+eng"},
        {"de", "C", "eng"},  // as in glibc, LANGUAGE counts only outside the C locale
        {"de", "", "eng"},
        {"", "", "eng"},
        {"pt_BR:pt", "fr_FR.UTF-8", "fra+eng"},
    };
    for (const Case& c : cases) {
        const LocaleLanguages languages{QString::fromUtf8(c.languageList), QString::fromUtf8(c.locale)};
        EXPECT_EQ(recognitionLanguages(languages, installed).toStdString(), c.models)
            << "LANGUAGE=" << c.languageList << " locale=" << c.locale;
    }
}

// A German and a French line rendered as on a screen: with English alone the
// engine misreads the letters English has not; with the locale's model too it
// reads them as written.
TEST(TesseractRecognizerTest, ATextInTheLocalesLanguageIsReadAsWritten) {
    struct Case {
        const char* locale;
        const char* model;
        QString line;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "deu", QStringLiteral("Größere Straßenbahn fährt über die Brücke")},
        {"fr_FR.UTF-8", "fra", QStringLiteral("Élève du château: façade et Noël à Besançon")},
    };
    for (const Case& c : cases) {
        TesseractRecognizer withLocale(LocaleLanguages{QString(), QString::fromUtf8(c.locale)});
        ASSERT_EQ(withLocale.languagesInUse().toStdString(), std::string(c.model) + "+eng")
            << "install tesseract-ocr-" << c.model;
        const auto read = withLocale.recognize(textImage({c.line}, Qt::black, Qt::white));
        ASSERT_TRUE(read.ok()) << read.error().reason.toStdString();
        ASSERT_EQ(read->size(), 1u);
        EXPECT_EQ(read->front().text.toStdString(), c.line.toStdString());

        TesseractRecognizer englishOnly(LocaleLanguages{QString(), QStringLiteral("C")});
        EXPECT_EQ(englishOnly.languagesInUse().toStdString(), "eng");
        const auto misread = englishOnly.recognize(textImage({c.line}, Qt::black, Qt::white));
        ASSERT_TRUE(misread.ok());
        ASSERT_EQ(misread->size(), 1u);
        EXPECT_NE(misread->front().text.toStdString(), c.line.toStdString());
    }
}

TEST(TesseractRecognizerTest, BlankAndNullImagesGiveNoLines) {
    QImage blank(400, 200, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_TRUE(engine().recognize(blank).value().empty());
    EXPECT_TRUE(engine().recognize(QImage()).value().empty());
}

}  // namespace
}  // namespace stashwell
