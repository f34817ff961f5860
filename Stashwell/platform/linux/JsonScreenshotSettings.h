#pragma once
// The screenshot settings kept in a JSON object file of our own (no Linux
// screenshot tool shares a settings store with us). Reads see the file as it
// is now, with this process's unsynchronised changes on top.
#include "platform/ScreenshotSettings.h"

#include <QJsonObject>
#include <QVariantMap>

namespace stashwell {

class JsonScreenshotSettings final : public ScreenshotSettings {
public:
    explicit JsonScreenshotSettings(QString filePath);

    QVariant value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;
    Result<void> synchronize() override;

private:
    QJsonObject readFile() const;

    QString filePath_;
    QVariantMap pending_;  // invalid QVariant: remove at the next synchronize
};

}  // namespace stashwell
