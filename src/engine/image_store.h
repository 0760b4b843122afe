// Pictures decoded ahead of their first draw, handed from a loader thread to the renderer.
//
//   eng::PreloadImage("/game/content", "pictures/cat.png");   // any thread: read and decode now
//   ...
//   if (auto image = eng::TakePreloadedImage("pictures/cat.png")) Upload(*image);  // renderer
//
// The renderer's texture cache asks here before it reads a file itself, so a picture that a
// loader decoded off the main thread costs the main thread only its upload. Once the renderer
// has taken a path, later preloads of it do nothing while it keeps the texture; when it lets the
// texture go (a picture no longer shown), ForgetTakenImage lets the path be read ahead again. At most
// kMaxWaiting pictures wait; beyond that the oldest is dropped (the renderer then reads it itself), so a run
// that never draws stays bounded. An unreadable picture is not stored and not logged here: the renderer
// reports it when it reads the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows top first
};

inline constexpr size_t kMaxWaitingImages = 32;

// Decodes <contentRoot>/<path> (engine/texture_file.h: inside the root, within its limits) and keeps it
// under `path`. True when it is waiting now (decoded now or earlier), false when unreadable or
// already taken. Plain-colour names ("#rrggbbaa") and "" are not files: false.
bool PreloadImage(const std::string& contentRoot, const std::string& path);
// The decoded picture waiting under `path`, removed from the store; none when nothing waits.
std::optional<DecodedImage> TakePreloadedImage(const std::string& path);
// The oldest picture waiting, removed from the store with its path taken, as TakePreloadedImage
// does; none when nothing waits. The renderer uploads pictures this way between the frames that
// need them, so the frame that first shows a new level finds its textures made.
struct PreloadedImage {
  std::string path;
  DecodedImage image;
};
std::optional<PreloadedImage> TakeOldestPreloadedImage();
size_t PreloadedImageCount();
// How many PreloadImage calls are decoding right now (on any thread).
size_t PreloadsInProgress();
// The renderer no longer holds a texture of `path`: a later PreloadImage of it decodes again.
void ForgetTakenImage(const std::string& path);
// Drops the pictures still waiting (an asset unload after a load); taken paths stay known.
void DropWaitingImages();
// Forgets everything, taken paths included (tests).
void ClearPreloadedImages();

}  // namespace eng
