#pragma once
// The Google client's backends for tests that never reach Google: requests
// wait unanswered in a fake HTTP client, and nothing opens a browser.
#include "calendar/GoogleAuth.h"
#include "platform/fake/FakeHttpClient.h"
#include "platform/fake/FakeLoopbackServer.h"
#include "platform/fake/FakeWorkspace.h"

namespace testsupport {

struct OfflineGoogle {
    stashwell::GoogleAuth::Backends backends(stashwell::Keychain& keychain, stashwell::UserDefaults& defaults,
                                             stashwell::Clock& clock) {
        return {http,  keychain,  defaults,
                clock, workspace, [] { return std::make_unique<stashwell::FakeLoopbackServer>(); },
                {},    {}};
    }

    stashwell::FakeHttpClient http;
    stashwell::FakeWorkspace workspace;
};

}  // namespace testsupport
