#pragma once
// One Stashwell per user. The first process becomes the running instance;
// a later launch hands its "stashwell:" links (or, with none, a reopen
// request) to it and exits. Links arrive as their raw text so the router can
// apply its own exact-case rules.
#include <QObject>
#include <QStringList>

#include "platform/Result.h"

namespace stashwell {

class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Claim {
        primary,     // we are the running instance now; signals follow
        handedOver,  // another instance took the request: exit
    };

    using QObject::QObject;
    ~SingleInstance() override = default;

    // The "stashwell:" links among a launch's arguments, in order.
    static QStringList linksFromArguments(const QStringList& arguments);

    // Becomes the running instance, or hands the links (a reopen when the
    // list is empty) to the instance already running. Fails when it can do
    // neither: no private runtime folder, or the channel broke.
    virtual Result<Claim> claim(const QStringList& links) = 0;

signals:
    void linksReceived(const QStringList& links);
    void reopenRequested();
};

}  // namespace stashwell
