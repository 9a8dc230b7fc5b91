#pragma once
// The cross-promotion tile: a picture in a menu that shows the maker's other
// games in turn. On activation it fetches (once per run, shared by every
// tile) the list of package ids and one icon per package from the maker's
// server, then changes the icon every 3 seconds. Each package shown counts
// once per activation as an impression; a tap counts a click and opens the
// package's store page.
//
// The server's base address is a setting: SetServerAddress (the program's
// --promo-server option), else the preference "CrossPromoServer". Without
// one the tile hides itself and nothing is fetched.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/scene/Component.h"
#include "core/time/Routine.h"
#include "maker/CustomSprite.h"

namespace VelmCrossPromoSystem {

class CustomCrossPromo : public core::Component {
 public:
  static void Describe(core::TypeBuilder<CustomCrossPromo>& t);
  static inline std::string platform;
  std::string url;  // address of the icon being downloaded
  static inline std::vector<std::string> packages;
  // Icons ready to show, in download order; none until a tile first starts.
  static inline std::unique_ptr<std::vector<CustomSprite>> promotionalSprites;
  std::string ApplicationPackage;  // this game's own id: never promoted
  bool is3DGame = false;
  std::vector<std::string> packageCheck;  // counted since the tile last started
  int currentPromotionIndex = -1;

  void OnEnable() override;
  void OnDisable() override;

  void verifyTextures();
  void onClick();
  void updateImpressionsCounter();
  void updateClickCounter();

  // ---- settings ----
  static constexpr std::string_view kServerPreference = "CrossPromoServer";
  // Overrides the preference for this run ("" removes the override).
  static void SetServerAddress(std::string address);
  // The base address in use without a trailing "/"; "" when none is set or
  // the one set is not a plain http(s) address.
  static std::string ServerAddress();

  // The settings file: one package id per line, lines ended by "\r", "\n"
  // or both; empty lines are dropped, lines that are not plain package
  // names are skipped.
  static std::vector<std::string> ParseSettings(std::string_view text);
  // Letters, digits and '_' in dot-separated parts, each starting with a
  // letter, at least two parts ("com.maker.game").
  static bool IsPackageName(std::string_view id);

  // Forgets the icons and packages shared by all tiles (tests).
  static void ResetShared();

 private:
  core::Routine StartPromotion();
  void StartRotation();
  std::string FolderAddress() const;
  core::CallHandle rotation_;
};

}  // namespace VelmCrossPromoSystem
