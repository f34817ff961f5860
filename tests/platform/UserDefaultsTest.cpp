#include <gtest/gtest.h>

#include "platform/fake/FakeUserDefaults.h"

using stashwell::FakeUserDefaults;

TEST(UserDefaultsTest, RegisteredDefaultsAnswerReadsButAreNeverStored) {
    FakeUserDefaults d;
    d.registerDefaults({{"a", true}, {"n", qint64(5)}});
    EXPECT_TRUE(d.boolValue("a"));
    EXPECT_EQ(d.integerValue("n"), 5);
    EXPECT_FALSE(d.hasStoredValue("a"));
    EXPECT_TRUE(d.storedValues().isEmpty());
    EXPECT_EQ(d.writeCount(), 0);

    d.setValue("n", qint64(7));
    EXPECT_EQ(d.integerValue("n"), 7);
    d.remove("n");
    EXPECT_EQ(d.integerValue("n"), 5);  // the registered value shows through again
    EXPECT_EQ(d.writeCount(), 2);
}

TEST(UserDefaultsTest, InvalidValueRemovesTheKey) {
    FakeUserDefaults d({{"k", "v"}});
    d.setValue("k", QVariant());
    EXPECT_FALSE(d.hasStoredValue("k"));
}

TEST(UserDefaultsTest, TypedReadsCoerceLikeASettingsStore) {
    struct Case {
        QVariant stored;
        bool asBool;
        qint64 asInteger;
        bool isString;
    };
    const Case cases[] = {
        {true, true, 1, false},
        {qint64(0), false, 0, false},
        {qint64(-3), true, -3, false},
        {2.9, true, 2, false},
        {QString("yes"), true, 0, true},
        {QString("TRUE"), true, 0, true},
        {QString("42abc"), true, 42, true},
        {QString("no"), false, 0, true},
        {QString(""), false, 0, true},
        {QStringList{"a"}, false, 0, false},
        {QVariant(), false, 0, false},
    };
    for (const Case& c : cases) {
        FakeUserDefaults d;
        d.setValue("k", c.stored);
        SCOPED_TRACE(c.stored.toString().toStdString());
        EXPECT_EQ(d.boolValue("k"), c.asBool);
        EXPECT_EQ(d.integerValue("k"), c.asInteger);
        EXPECT_EQ(d.stringValue("k").has_value(), c.isString);
    }
}

TEST(UserDefaultsTest, StringListNeedsEveryElementToBeText) {
    FakeUserDefaults d;
    d.setValue("list", QVariantList{QString("a"), QString("b")});
    d.setValue("mixed", QVariantList{QString("a"), qint64(1)});
    d.setValue("single", QString("a"));
    EXPECT_EQ(d.stringListValue("list"), QStringList({"a", "b"}));
    EXPECT_FALSE(d.stringListValue("mixed"));
    EXPECT_FALSE(d.stringListValue("single"));
    EXPECT_FALSE(d.stringListValue("missing"));
}
