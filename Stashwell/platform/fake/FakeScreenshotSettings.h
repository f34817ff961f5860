#pragma once
#include "platform/ScreenshotSettings.h"

#include <QVariantMap>

namespace stashwell {

class FakeScreenshotSettings : public ScreenshotSettings {
public:
    QVariant value(const QString& key) const override { return values.value(key); }
    void setValue(const QString& key, const QVariant& value) override {
        if (value.isValid())
            values.insert(key, value);
        else
            values.remove(key);
    }
    Result<void> synchronize() override {
        ++synchronizeCount;
        if (failure) return *failure;
        return Result<void>::success();
    }

    QVariantMap values;
    std::optional<PlatformError> failure;  // what every synchronize answers, when set
    int synchronizeCount = 0;
};

}  // namespace stashwell
