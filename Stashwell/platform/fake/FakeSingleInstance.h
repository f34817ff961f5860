#pragma once
#include "platform/SingleInstance.h"

#include <QList>

namespace stashwell {

class FakeSingleInstance : public SingleInstance {
    Q_OBJECT

public:
    Result<Claim> claim(const QStringList& links) override {
        claims.append(links);
        return answer;
    }

    // A second launch hands over its links, or asks for a reopen.
    void secondLaunch(const QStringList& links) {
        if (links.isEmpty())
            emit reopenRequested();
        else
            emit linksReceived(links);
    }

    Result<Claim> answer = Claim::primary;
    QList<QStringList> claims;
};

}  // namespace stashwell
