/*
 * Defines the records one advertisement message is read into and the tables that tie their fields
 * to JSON keys. TarvNaviteAdData is the whole message: it holds the list of advertisements plus
 * one close-area config and one icon placement, both shared by the whole list. ReadNativeAdData
 * fills it from the host's text, and the views then take their texts, pictures and positions from
 * it. A field reaches the reader through its entry in the tables below, so a new field needs both
 * a member and an entry.
 */
#pragma once
// The native advertisement message the host sends as JSON: keys are the
// field names below (case counts), missing keys keep the defaults.
#include <string>
#include <string_view>
#include <vector>

#include "core/util/Json.h"

namespace host {

// Texts and lists start out empty when their keys are missing, so check a list before taking its
// first address.
struct TarvNaviteAdItem {
  std::string adId;
  std::string title;
  std::string desc;
  std::string source;
  std::string icon;
  std::vector<std::string> imgUrlList;
  std::vector<std::string> videoUrlList;
  std::vector<std::string> videoRatio;
  std::string logoUrl;
  std::string clickBtnTxt;
  // Selects the layout in NativeAdViewBase::ShowCreative. A missing key and an explicit 0 look the
  // same here.
  int creativeType = 0;
  int interactionType = 0;
};

// Applies to the message as a whole, not to a single item of adList.
struct TarvADConfig {
  bool closeBgBtn = false;
  bool isTest = false;
  bool isTextBtn = false;
  int closeBtnWidth = 0;
  int closeBtnHeight = 0;
  int closePosX = 0;
  int closePosY = 0;
};

// ADCanvasIconInfo::positionAssay reads this to anchor a view at the named screen edges.
struct TarvIconAd {
  int type = 0;
  std::string horizontal;
  std::string vertical;
  int horizontal_num = 0;
  int vertical_num = 0;
};

// Holds config and icon by value, so their structs must be defined above it.
struct TarvNaviteAdData {
  std::vector<TarvNaviteAdItem> adList;
  int code = 0;
  TarvADConfig config;
  TarvIconAd icon;
};

MAKEOVER_JSON_RECORD(TarvNaviteAdItem, JsonField("adId", &TarvNaviteAdItem::adId),
                     JsonField("title", &TarvNaviteAdItem::title), JsonField("desc", &TarvNaviteAdItem::desc),
                     JsonField("source", &TarvNaviteAdItem::source), JsonField("icon", &TarvNaviteAdItem::icon),
                     JsonField("imgUrlList", &TarvNaviteAdItem::imgUrlList),
                     JsonField("videoUrlList", &TarvNaviteAdItem::videoUrlList),
                     JsonField("videoRatio", &TarvNaviteAdItem::videoRatio),
                     JsonField("logoUrl", &TarvNaviteAdItem::logoUrl),
                     JsonField("clickBtnTxt", &TarvNaviteAdItem::clickBtnTxt),
                     JsonField("creativeType", &TarvNaviteAdItem::creativeType),
                     JsonField("interactionType", &TarvNaviteAdItem::interactionType));
MAKEOVER_JSON_RECORD(TarvADConfig, JsonField("closeBgBtn", &TarvADConfig::closeBgBtn),
                     JsonField("isTest", &TarvADConfig::isTest), JsonField("isTextBtn", &TarvADConfig::isTextBtn),
                     JsonField("closeBtnWidth", &TarvADConfig::closeBtnWidth),
                     JsonField("closeBtnHeight", &TarvADConfig::closeBtnHeight),
                     JsonField("closePosX", &TarvADConfig::closePosX),
                     JsonField("closePosY", &TarvADConfig::closePosY));
MAKEOVER_JSON_RECORD(TarvIconAd, JsonField("type", &TarvIconAd::type),
                     JsonField("horizontal", &TarvIconAd::horizontal), JsonField("vertical", &TarvIconAd::vertical),
                     JsonField("horizontal_num", &TarvIconAd::horizontal_num),
                     JsonField("vertical_num", &TarvIconAd::vertical_num));
// The nested records are read through their own tables above.
MAKEOVER_JSON_RECORD(TarvNaviteAdData, JsonField("adList", &TarvNaviteAdData::adList),
                     JsonField("code", &TarvNaviteAdData::code), JsonField("config", &TarvNaviteAdData::config),
                     JsonField("icon", &TarvNaviteAdData::icon));

// Reads a message; false (the record left at its defaults) when the text is
// not a JSON object or a value has the wrong type. `error` says why.
bool ReadNativeAdData(std::string_view json, TarvNaviteAdData& out, std::string* error = nullptr);

}  // namespace host
