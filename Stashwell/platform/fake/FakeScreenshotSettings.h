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
    bool synchronize() override {
        ++synchronizeCount;
        return true;
    }

    QVariantMap values;
    int synchronizeCount = 0;
};

}  // namespace stashwell
