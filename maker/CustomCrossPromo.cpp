/*
 * Downloads a list of games with an icon for each, shows the icons in turn and reports views and
 * taps to the server. OnEnable starts StartPromotion, which fills the shared promotionalSprites
 * unless that is already done; StartRotation then has verifyTextures run on a timer, and each turn
 * passes through updateImpressionsCounter. The icons belong to all tiles, while
 * currentPromotionIndex, packageCheck and the timer belong to one. The shared list can therefore
 * change between turns, and the index is checked against it before each use.
 */
#include "maker/CustomCrossPromo.h"

#include <algorithm>
#include <utility>

#include "core/Engine.h"
#include "core/data/Registry.h"
#include "core/net/Http.h"
#include "core/platform/Device.h"
#include "core/render/Texture2D.h"
#include "core/store/Preferences.h"
#include "core/ui/Image.h"
#include "core/util/Log.h"
#include "host/OutsideGate.h"
#include "maker/ConsoliVelmUtills.h"

namespace VelmCrossPromoSystem {

using core::Log;

namespace {

constexpr std::string_view kStatsPath = "/ads_mgmt/controllers/set_ads_stats.php";
constexpr std::string_view kStorePage = "https://play.google.com/store/apps/details?id=";
constexpr double kRotationSeconds = 3;
// A settings file names a handful of games; more is not a list we serve.
constexpr size_t kMaxPackages = 64;
constexpr size_t kMaxPackageLength = 255;

// `set` decides whether `address` counts; while it is false, ServerAddress reads the stored
// preference.
struct Server {
  std::string address;
  bool set = false;
};
std::string& ServerOverride() { return core::Engine::Get().Owned<Server>().address; }
bool& HasServerOverride() { return core::Engine::Get().Owned<Server>().set; }

// Serves both the settings file and the counter calls. A full list fits easily: 64 ids of 255
// characters with two-byte line ends are 16448 bytes, against a limit of 65536.
core::HttpOptions TextOptions() {
  core::HttpOptions o;
  o.connectTimeoutMs = 5000;
  o.totalTimeoutMs = 10000;
  o.maxBodyBytes = 64 * 1024;
  return o;
}

// The side is limited as well as the body, because a small compressed file can unpack to a huge
// picture.
core::HttpOptions IconOptions() {
  core::HttpOptions o;
  o.connectTimeoutMs = 5000;
  o.totalTimeoutMs = 10000;
  o.maxBodyBytes = 1024 * 1024;
  o.maxPictureSide = 1024;
  return o;
}

// `base` must come without a trailing '/', as kStatsPath begins with one. A call counts either a
// click or an impression, never both.
std::string StatsAddress(const std::string& base, const std::string& package, bool click) {
  return base + std::string(kStatsPath) + "?package_id=" + maker::ConsoliVelmUtills::MyEscapeURL(package) +
         (click ? "&click=1&impression=0" : "&click=0&impression=1");
}

// Plain ASCII ranges, unlike std::isalpha, do not depend on the locale and accept negative char
// values.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// ---- settings ----------------------------------------------------------------

void CustomCrossPromo::SetServerAddress(std::string address) {
  // Emptiness is read before the move on the next line, after which `address` no longer has a
  // known value.
  HasServerOverride() = !address.empty();
  ServerOverride() = std::move(address);
}

std::string CustomCrossPromo::ServerAddress() {
  std::string a = HasServerOverride() ? ServerOverride() : core::Preferences::GetString(kServerPreference, "");
  // No address at all is a normal setting and returns without a warning; the warning below is for
  // one that is set but unusable.
  if (a.empty()) return a;
  while (!a.empty() && a.back() == '/') a.pop_back();
  // Paths are appended to it: a query or fragment would swallow them.
  if (!core::Http::AcceptableUrl(a) || a.find_first_of("?#") != std::string::npos) {
    Log::Warning("CustomCrossPromo: the server address is not a plain http(s) address; cross-promotion is off");
    return "";
  }
  return a;
}

bool CustomCrossPromo::IsPackageName(std::string_view id) {
  if (id.empty() || id.size() > kMaxPackageLength) return false;
  int parts = 0;
  size_t start = 0;
  // The <= lets a trailing dot be seen. In "com.game." (9 characters) the last start is 9, which
  // yields an empty part and false; with < the loop would end at two parts and accept the name.
  while (start <= id.size()) {
    size_t dot = id.find('.', start);
    std::string_view part = id.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (part.empty() || !IsLetter(part.front())) return false;
    for (char c : part)
      if (!IsLetter(c) && !IsDigit(c) && c != '_') return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts >= 2;
}

std::vector<std::string> CustomCrossPromo::ParseSettings(std::string_view text) {
  std::vector<std::string> out;
  size_t skipped = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // For "\r\n" the next round starts on the '\n' and finds an empty line, which is dropped.
    // Without a final line end, start becomes size + 1 and the loop stops.
    start = end + 1;
    if (line.empty()) continue;
    // Valid names beyond the limit count as skipped too. Duplicates stay in the list;
    // StartPromotion drops them when it stores the icons.
    if (!IsPackageName(line) || out.size() >= kMaxPackages) {
      ++skipped;
      continue;
    }
    out.emplace_back(line);
  }
  if (skipped) Log::Warning("CustomCrossPromo: skipped " + std::to_string(skipped) + " line(s) of the settings file");
  return out;
}

void CustomCrossPromo::ResetShared() {
  packages.clear();
  // Leaves a null pointer, not an empty list, so each user of promotionalSprites has to test for
  // null.
  promotionalSprites.reset();
  platform.clear();
}

// ---- the tile ------------------------------------------------------------------

std::string CustomCrossPromo::FolderAddress() const {
  std::string base = ServerAddress();
  if (base.empty()) return base;
  // `platform` must be set before this is called, as StartPromotion does; otherwise the path ends
  // without its last folder.
  return base + (is3DGame ? "/Dulcetria/CrossPromotion/" : "/Dulcetria/CrossPromotion/2D/") + platform;
}

void CustomCrossPromo::OnEnable() {
  // The address is looked at only on activation: one set later has no effect on a hidden tile
  // until something activates it again.
  if (ServerAddress().empty()) {
    Log::Info("CustomCrossPromo: no server address set; the tile stays hidden");
    Object().SetActive(false);
    return;
  }
  StartRoutine(StartPromotion());
}

void CustomCrossPromo::OnDisable() {
  CancelInvoke(rotation_);
  rotation_ = {};
}

void CustomCrossPromo::StartRotation() {
  // Cancelling first keeps a tile to one timer at most. The first icon appears a full interval
  // after this call, even when the icons are already there.
  CancelInvoke(rotation_);
  rotation_ = InvokeRepeating(kRotationSeconds, kRotationSeconds, [this] { verifyTextures(); });
}

core::Routine CustomCrossPromo::StartPromotion() {
  Log::Debug("CustomCrossPromoStarted..");
  platform = "Android";
  if (!promotionalSprites) promotionalSprites = std::make_unique<std::vector<CustomSprite>>();
  // Starting afresh lets each game count one more impression in this activation.
  packageCheck.clear();
  // One icon is enough to skip the download. If another tile is still fetching, this one picks up
  // the later icons as they come, since verifyTextures reads the size every turn. After a failed
  // fetch the list is still empty, so the next activation tries again.
  if (!promotionalSprites->empty()) {
    StartRotation();
    co_return;
  }

  std::string folder = FolderAddress();
  if (folder.empty()) co_return;
  auto settings = core::Http::Get(folder + "/Settings/crossPromo.txt", core::HttpBody::Text, TextOptions());
  // Named awaiters: GCC 12 mishandles temporaries with captures in co_await.
  core::WaitUntil listDone{[list = settings.get()] { return list->Done(); }};
  co_await listDone;
  if (!settings->Ok()) {
    Log::Warning("Error .. " + settings->Error());
    co_return;
  }
  packages = ParseSettings(settings->Body());
  if (packages.empty()) co_return;

  // One icon at a time, in list order.
  const std::vector<std::string> ids = packages;
  // Walks a copy, because another tile or ResetShared may change `packages` during the waits
  // below, which would leave `id` dangling.
  for (const std::string& id : ids) {
    // Our own game is never promoted: no need to fetch its icon.
    if (id == ApplicationPackage) continue;
    url = folder + "/icons/" + maker::ConsoliVelmUtills::MyEscapeURL(id) + ".png";
    auto icon = core::Http::Get(url, core::HttpBody::Picture, IconOptions());
    // The bare pointer holds because `icon` lives in the routine's frame for the whole wait.
    core::WaitUntil iconDone{[request = icon.get()] { return request->Done(); }};
    co_await iconDone;
    if (!icon->Ok()) {
      Log::Warning("Error .. " + icon->Error());
      continue;
    }
    // Tested again after the wait: ResetShared may have dropped the list meanwhile.
    if (!promotionalSprites) promotionalSprites = std::make_unique<std::vector<CustomSprite>>();
    // Two tiles that started together both download; keep one icon per game.
    bool known = std::any_of(promotionalSprites->begin(), promotionalSprites->end(),
                             [&](const CustomSprite& s) { return s._package == id; });
    if (!known) promotionalSprites->emplace_back(icon->Texture(), id);
  }
  Log::Debug("Promotions" + std::to_string(promotionalSprites ? promotionalSprites->size() : 0));
  // Runs even if this tile got no icon, since another tile may still fill the shared list.
  StartRotation();
}

void CustomCrossPromo::verifyTextures() {
  int count = promotionalSprites ? static_cast<int>(promotionalSprites->size()) : 0;
  // With 3 icons, index 2 goes back to -1 and then to 0. With none, -1 also becomes 0, which the
  // check against count below catches. An index left over from a longer list wraps the same way.
  if (currentPromotionIndex >= count - 1) currentPromotionIndex = -1;
  ++currentPromotionIndex;
  core::Image* picture = Object().GetComponent<core::Image>();
  if (!picture) {
    Log::Warning("Error in verifyTextures:the tile has no picture");
    return;
  }
  picture->color = core::Color{1, 1, 1, 1};
  if (currentPromotionIndex >= count) {
    Log::Warning("Error in verifyTextures:no icon to show");
    return;
  }
  picture->SetSprite((*promotionalSprites)[static_cast<size_t>(currentPromotionIndex)]._sprite);
  // Counted only now, after an icon has really been put into the picture.
  updateImpressionsCounter();
}

void CustomCrossPromo::updateImpressionsCounter() {
  if (!promotionalSprites || currentPromotionIndex < 0 ||
      currentPromotionIndex >= static_cast<int>(promotionalSprites->size()))
    return;
  const std::string& package = (*promotionalSprites)[static_cast<size_t>(currentPromotionIndex)]._package;
  if (std::find(packageCheck.begin(), packageCheck.end(), package) != packageCheck.end()) return;
  std::string base = ServerAddress();
  if (base.empty()) return;
  core::Http::Send(StatsAddress(base, package, false), TextOptions());
  // Marked as soon as the request is sent; its outcome is not looked at, so a failed one is not
  // repeated in this activation. Without a server address the package stays unmarked.
  packageCheck.push_back(package);
}

// Unlike impressions, clicks are not filtered: each tap on a shown icon sends one.
void CustomCrossPromo::updateClickCounter() {
  if (!promotionalSprites || currentPromotionIndex < 0 ||
      currentPromotionIndex >= static_cast<int>(promotionalSprites->size()))
    return;
  std::string base = ServerAddress();
  if (base.empty()) return;
  const std::string& package = (*promotionalSprites)[static_cast<size_t>(currentPromotionIndex)]._package;
  core::Http::Send(StatsAddress(base, package, true), TextOptions());
}

void CustomCrossPromo::onClick() {
  // Nothing is on show yet.
  if (!promotionalSprites || currentPromotionIndex < 0 ||
      currentPromotionIndex >= static_cast<int>(promotionalSprites->size()))
    return;
  // Counted before the gate, so a tap counts even if the store page is never opened.
  updateClickCounter();
  // The store page is outside the game: it opens only once a grown-up passed
  // the gate, for the game tapped (the tile may have turned by then).
  std::string package = (*promotionalSprites)[static_cast<size_t>(currentPromotionIndex)]._package;
  // Captures only the package, not the tile, so the callback still works if the tile is gone by
  // then.
  host::OutsideGate::Pass([package] {
    core::Device::OpenURL(std::string(kStorePage) + maker::ConsoliVelmUtills::MyEscapeURL(package));
    maker::ConsoliVelmUtills::logScreen("CustomCrossPromotionClicked");
  });
}

void CustomCrossPromo::Describe(core::TypeBuilder<CustomCrossPromo>& t) {
  t.Field("ApplicationPackage", &CustomCrossPromo::ApplicationPackage);
  t.Field("is3DGame", &CustomCrossPromo::is3DGame);
  t.Method("onClick", &CustomCrossPromo::onClick);
}

}  // namespace VelmCrossPromoSystem

