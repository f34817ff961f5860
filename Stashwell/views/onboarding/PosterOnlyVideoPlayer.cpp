// The build without Qt Multimedia: no player, so videos show their posters.
#include "views/onboarding/VideoPlayer.h"

namespace stashwell {

VideoPlayerMaker systemVideoPlayer(HttpClient&) { return {}; }

void preferSelfContainedVideoBackend() {}

}  // namespace stashwell
