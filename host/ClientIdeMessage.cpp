/*
 * Receives named host messages and turns them into calls: OnHostMessage picks the handler by name,
 * and the handler answers a waiting callback, stores channel settings, or passes the text on to a
 * scene object or a native advertisement hook. ClientIdeSystem fills the callbacks before it sends
 * a command, and the answer message later empties them. Video, text and path callbacks have one
 * slot apiece, while channel callbacks queue and are answered oldest first. The component that
 * registers in Awake holds this state for the run; a second one destroys itself.
 */
#include "host/ClientIdeMessage.h"

#include <exception>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/Engine.h"
#include "core/data/Registry.h"
#include "core/scene/SceneObject.h"
#include "core/util/Json.h"
#include "core/util/Log.h"
#include "host/JOperateFunction.h"
#include "host/NativeAdCanvas.h"
#include "host/NativeAdViews.h"

namespace host {

using nlohmann::json;

core::InstanceSlot<ClientIdeMessage> ClientIdeMessage::Instance;

void ClientIdeMessage::Describe(core::TypeBuilder<ClientIdeMessage>& t) { t.Field("showExit", &ClientIdeMessage::showExit); }

namespace {
struct ViewTable {
  NativeAdViews views = CanvasViews();
};
}  // namespace

// The reference is to the engine's own table, so a hook replaced through it is what the next
// message uses.
NativeAdViews& NativeAdViewHooks() { return core::Engine::Get().Owned<ViewTable>().views; }

namespace {

// Host texts go through the one guarded parser (depth cap, no throw).
json ParseOrDiscard(std::string_view text) {
  json j;
  // A failed parse becomes a discarded value, for which is_object() and is_array() are both false,
  // so callers need just their normal type test.
  if (!core::ParseJson(text, j)) return json(json::value_t::discarded);
  return j;
}

// Invokes a waiting callback once: the slot is emptied first, so a callback
// that makes a new request of its kind keeps that one waiting.
template <class F, class... A>
void Answer(F& slot, A&&... args) {
  // With an empty slot the answer does nothing, so a second answer to one request is harmless.
  if (!slot) return;
  F cb = std::exchange(slot, nullptr);
  cb(std::forward<A>(args)...);
}

}  // namespace

void ClientIdeMessage::Awake() {
  if (Instance && Instance.Get() != this) {
    core::Log::Debug("销毁自身");
    // A duplicate leaves before registered_ is set and before onReady is sent, so the host hears
    // of one receiver only.
    core::SceneObject::Destroy(&Object());
    return;
  }
  core::Log::Debug("赋值自身instance");
  Instance.Offer(this);
  registered_ = true;
  Object().DontDestroyOnLoad();
  initChannel = Channel::Null;
  mail.clear();
  // showExit is missing from this reset because Describe exposes it as a scene field; clearing it
  // would lose the value set there.
  showSideCard = showLogout = showMail = moreGames = ysclBtn = showAdIcon = false;
  platform = Platform::Null;
  // Sent last: an answer arriving during this call finds Instance set, and the reset above can no
  // longer wipe what it stores.
  ClientIdeSystem::Control("onReady");
}

void ClientIdeMessage::OnDestroy() {
  // A duplicate turned away by Awake must not release the slot that the first receiver holds.
  if (registered_) Instance.Release(this);
}

ChannelObj ClientIdeMessage::CurrentChannel() const {
  // Seven bools go in by position, so a swapped pair would still compile; keep the order in step
  // with the ChannelObj constructor.
  ChannelObj c(initChannel, platform, mail, moreGames, ysclBtn, showMail, showAdIcon, showLogout, showExit,
               showSideCard);
  c.parentalGate = parentalGate;
  return c;
}

void ClientIdeMessage::callMsg(std::string_view text) {
  core::Log::Debug("接收成功");
  // Empty text is no answer here: the callback stays waiting. A host with nothing to say must
  // still send some word, as DesktopHost does with "ok".
  if (!text.empty()) Answer(Action, true);
}

void ClientIdeMessage::callFail(std::string_view text) {
  core::Log::Debug("err：" + std::string(text));
  // Unlike callMsg, this answers even when the text is empty; the text only reaches the log.
  Answer(Action, false);
}

bool ClientIdeMessage::ReadChannel(std::string_view text) {
  json j = ParseOrDiscard(text);
  if (j.is_discarded() || !j.is_object()) {
    core::Log::Warning("channel configuration is not a JSON object, ignored");
    return false;
  }
  // Keys are stored one by one as they are read; a bad one stops reading and
  // leaves the later fields as they were.
  auto stop = [](std::string_view key) {
    core::Log::Warning("channel configuration: \"" + std::string(key) + "\" has a wrong value, reading stopped");
    return false;
  };
  auto readEnum = [&](std::string_view key, auto& field, auto fallback, auto parse) {
    auto it = j.find(key);
    // A missing key resets its field to the fallback, so a message is a whole configuration and
    // not a patch on the last one.
    if (it == j.end()) { field = fallback; return true; }
    if (!it->is_string()) return stop(key);
    auto v = parse(it->template get_ref<const std::string&>());
    if (!v) return stop(key);
    field = *v;
    return true;
  };
  auto readBool = [&](std::string_view key, bool& field, bool fallback = false) {
    auto it = j.find(key);
    if (it == j.end()) { field = fallback; return true; }
    if (!it->is_boolean()) return stop(key);
    field = it->template get<bool>();
    return true;
  };
  if (!readEnum("channelName", initChannel, Channel::Null, ParseChannel)) return false;
  if (auto it = j.find("mail"); it == j.end()) {
    mail.clear();
  } else if (it->is_string()) {
    mail = it->get<std::string>();
  } else {
    return stop("mail");
  }
  // The && chain stops at the first bad key, in this order and not the JSON's. With
  // {"moreGames":true,"showMail":1}, moreGames becomes true and ysclBtn false, then showMail stops
  // the reading and showAdIcon and the rest keep their old values. A missing parentalGate turns
  // the gate back on.
  return readBool("moreGames", moreGames) && readBool("ysclBtn", ysclBtn) && readBool("showMail", showMail) &&
         readBool("showAdIcon", showAdIcon) && readBool("showExit", showExit) &&
         readBool("showLogout", showLogout) && readEnum("platform", platform, Platform::Null, ParsePlatform) &&
         readBool("showSideCard", showSideCard) && readBool("parentalGate", parentalGate, true);
}

void ClientIdeMessage::callChannel(std::string_view text) {
  if (text.empty()) {
    core::Log::Debug("使用默认参数");
  } else if (!ReadChannel(text)) {
    return;  // the listener waits for a good message
  }
  // The new settings are stored even when nobody is waiting. One message answers one request, so
  // two queued listeners need two messages.
  if (ActionCh.empty()) return;
  auto cb = std::move(ActionCh.front());
  ActionCh.pop_front();
  if (cb) cb(CurrentChannel());
}

void ClientIdeMessage::callYSVal(std::string_view text) {
  if (text.empty()) core::Log::Debug("没有接收到参数");
  // Empty text is logged but still delivered, so the listener has to cope with an empty string.
  Answer(ActionString, std::string(text));
}

void ClientIdeMessage::callAbPath(std::vector<std::string> paths) { Answer(ActionAb, std::move(paths)); }

void ClientIdeMessage::callAcceptOperate(std::string_view type) {
  auto* target = core::SceneObject::FindObjectOfType<JOperateFunction>();
  if (!target) {
    core::Log::Error("callAcceptOperate: no JOperateFunction in the scene, " + std::string(type) + " dropped");
    return;
  }
  target->AcceptOperate(type);
}

void ClientIdeMessage::abMask(std::string_view) {
  auto& hook = NativeAdViewHooks().hideMask;
  if (!hook || !hook()) core::Log::Error("abMask: no mask view in the scene");
}

namespace {

void ShowNative(std::string_view text, const std::function<NativeAdResult(std::string_view)>& hook,
                std::string_view failLine) {
  NativeAdResult r;
  if (hook) {
    r = hook(text);
  } else {
    json j = ParseOrDiscard(text);
    // Without a hook the text is still checked, so the log tells bad data from a missing view:
    // "[1]" gives NoRecord, "{}" gives NoView.
    r = j.is_object() ? NativeAdResult::NoView : NativeAdResult::NoRecord;
  }
  if (r == NativeAdResult::NoRecord) core::Log::Debug(failLine);
  if (r == NativeAdResult::NoView) core::Log::Debug("请添加广告预制体");
}

}  // namespace

void ClientIdeMessage::callNaviteData(std::string_view text) {
  core::Log::Debug("接受到调用命令================>");
  ShowNative(text, NativeAdViewHooks().showNative, "原生加载失败");
}

void ClientIdeMessage::callIconNaviteData(std::string_view text) {
  ShowNative(text, NativeAdViewHooks().showIcon, "原生ICON加载失败");
}

void ClientIdeMessage::IconSetActive(std::string_view text) {
  auto& hook = NativeAdViewHooks().setIconShow;
  // Only the exact text "true" shows the icon; "True" or "1" passes false.
  if (!hook || !hook(text == "true")) core::Log::Error("IconSetActive: no icon advertisement view in the scene");
}

void ClientIdeMessage::hideNavite() {
  auto& hook = NativeAdViewHooks().closeNative;
  if (!hook || !hook()) core::Log::Debug("请添加广告预制体");
}

void ClientIdeMessage::hideIconNavite() {
  auto& hook = NativeAdViewHooks().closeIcon;
  if (!hook || !hook()) core::Log::Debug("请添加ICON广告预制体");
}

// The result says whether the name is known, not whether the message could be used: a malformed
// callAbPath still returns true.
bool ClientIdeMessage::OnHostMessage(std::string_view message, std::string_view text) {
  if (message == "callMsg") callMsg(text);
  else if (message == "callFail") callFail(text);
  else if (message == "callChannel") callChannel(text);
  else if (message == "callYSVal") callYSVal(text);
  else if (message == "callAcceptOperate") callAcceptOperate(text);
  else if (message == "abMask") abMask(text);
  else if (message == "callNaviteData") callNaviteData(text);
  else if (message == "callIconNaviteData") callIconNaviteData(text);
  else if (message == "IconSetActive") IconSetActive(text);
  else if (message == "hideNavite") hideNavite();
  else if (message == "hideIconNavite") hideIconNavite();
  else if (message == "callAbPath") {
    // Host messages carry one text: the list comes as a JSON array of texts.
    json j = ParseOrDiscard(text);
    std::vector<std::string> paths;
    bool ok = j.is_array();
    if (ok)
      for (auto& e : j) {
        // One entry that is not a text drops the whole list: ["a",1] leaves ActionAb waiting,
        // while [] is valid and answers with an empty list.
        if (!e.is_string()) { ok = false; break; }
        paths.push_back(e.get<std::string>());
      }
    if (!ok) {
      core::Log::Warning("callAbPath: not a JSON list of texts, dropped");
      return true;
    }
    callAbPath(std::move(paths));
  } else {
    return false;
  }
  return true;
}

}  // namespace host
