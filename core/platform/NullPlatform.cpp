#include "core/Engine.h"
#include "core/platform/Platform.h"

namespace core {

void NullPlatform::SaveScreenshotAsync(const std::filesystem::path&, std::function<void(bool)> done) {
  // Never during the call: callers of the real one get their answer later too.
  if (done) Engine::Get().Post([done = std::move(done)] { done(false); });
}

void NullPlatform::SaveScreenshotAsync(std::vector<PictureFile>, std::function<void(bool)> done) {
  SaveScreenshotAsync(std::filesystem::path(), std::move(done));
}

}  // namespace core
