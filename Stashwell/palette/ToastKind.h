#pragma once
// What a toast tells: that something was done, or that it failed. A failure
// is drawn with a warning, so that it never reads as a success.

namespace stashwell {

enum class ToastKind { confirmation, failure };

}  // namespace stashwell
