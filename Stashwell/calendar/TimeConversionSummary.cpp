/*
 * Builds the converter's cards, moves the source card to the front and joins their texts, all
 * written for the same moment.
 */
#include "calendar/TimeConversionSummary.h"

#include <algorithm>

#include "calendar/ConvertedTime.h"

namespace stashwell {

QString timeConversionSummary(const QStringList& zones, const marrowdeck::TimeConversion& conversion,
                              const QTimeZone& localZone, const QLocale& locale) {
    QList<ConvertedTime> cards = convertedTimes(zones, localZone, conversion, locale);
    // The partition is stable, so the other cards keep their order: A, B (source), C becomes B, A,
    // C.
    std::stable_partition(cards.begin(), cards.end(),
                          [](const ConvertedTime& card) { return card.isSource; });
    const QDateTime moment = conversionMoment(conversion);
    QStringList parts;
    for (const ConvertedTime& card : cards) parts.append(convertedTimeText(card, moment));
    return parts.join(QStringLiteral(" · "));
}

}  // namespace stashwell
