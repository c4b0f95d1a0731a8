#pragma once
// The track pictures of the event list: each event's road (or arena) seen from above as a white
// shape on a clear background, tinted by the page that shows it. One picture per code, resource
// "Textures/TrackSilhouettes/<code>"; tools/trackcheck draws them from the tracks' data. The two
// obstacle-course tutorials show the second obstacle course's picture.

#include <span>
#include <string>
#include <string_view>

#include "game/frame/platform/Leaderboard.h"

namespace game::TrackSilhouettes {

inline constexpr std::string_view kFolder = "Textures/TrackSilhouettes";
inline constexpr int kPictureSize = 256;  // Pixels a side

// The picture code of an event ("DT1"); empty for a value that is no event.
std::string_view CodeOf(Leaderboard board);
// Every code once, in event order (31).
std::span<const std::string_view> AllCodes();
// The event whose track a code's picture is drawn from; TOTAL_LEADERBOARDS for an unknown code.
Leaderboard SourceOf(std::string_view code);
// "Textures/TrackSilhouettes/<code>"; empty for a value that is no event.
std::string ResourceOf(Leaderboard board);
// The UI sprite texture of a resource path ("Resources/<path>.png").
std::string SpriteTextureOf(std::string_view resource);

}  // namespace game::TrackSilhouettes
