#pragma once
// Whether this copy is a developer build: one configured with
// STASHWELL_DEVELOPER_BUILD. Such a copy offers no software updates and never
// locks itself behind the minimum-version gate. Linux binaries carry no
// signing certificate to tell it from, so the build says it.
namespace stashwell {

constexpr bool isDeveloperBuild() {
#ifdef STASHWELL_DEVELOPER_BUILD
    return true;
#else
    return false;
#endif
}

}  // namespace stashwell
