/*
 * Turns a folder of picture files into a sorted list of sprites and keeps one such list per
 * appearance folder in static storage. Refill passes each result through spriteSave and then
 * copies it, so both lists point at the same sprites. After LoadHairSprites, spriteSave holds the
 * Props pictures, since that folder comes last.
 */
#include "makeover/ResourcesLoader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/assets/Resources.h"
#include "makeover/Art.h"

namespace makeover {


namespace {

// "a2" < "a10": runs of digits compare by value.
bool NaturalLess(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
      size_t ei = i, ej = j;
      while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
      while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
      std::string na = a.substr(i, ei - i), nb = b.substr(j, ej - j);
      // With leading zeros gone, length ranks the numbers first and no run is too long to compare:
      // "007" becomes "7", shorter than "10". A run of zeros becomes empty, as min cuts npos down
      // to the size.
      na.erase(0, std::min(na.find_first_not_of('0'), na.size()));
      nb.erase(0, std::min(nb.find_first_not_of('0'), nb.size()));
      if (na.size() != nb.size()) return na.size() < nb.size();
      if (na != nb) return na < nb;
      i = ei;
      j = ej;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
    }
  }
  // The name with less left sorts first, so "a" precedes "a1". "a01" and "a1" count as equal.
  return a.size() - i < b.size() - j;
}

void Refill(ResourcesLoader::List& list, std::string_view folder) {
  ResourcesLoader::spriteSave = ResourcesLoader::LoadFolder(folder);
  list.clear();
  list.insert(list.end(), ResourcesLoader::spriteSave.begin(), ResourcesLoader::spriteSave.end());
}

}  // namespace

ResourcesLoader::List ResourcesLoader::LoadFolder(std::string_view folder) {
  namespace fs = std::filesystem;
  List out;
  fs::path dir = core::Resources::Root() / ArtPath(folder);
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    std::string ext = entry.path().extension().string();
    if (ext != ".svg" && ext != ".png") continue;
    std::string stem = entry.path().stem().string();
    // "2.svg" beside "2.png" gives one entry, because the sprite is loaded by stem, without the
    // extension.
    if (std::find(names.begin(), names.end(), stem) == names.end()) names.push_back(stem);
  }
  std::sort(names.begin(), names.end(), NaturalLess);
  for (const std::string& n : names)
    if (auto s = LoadArtSprite(std::string(folder) + "/" + n)) out.push_back(std::move(s));
  return out;
}

void ResourcesLoader::LoadHairSprites() {
  Refill(hairSprites, "BigHair");
  LoadClothesSprites();
  LoadDressesSprites();
  LoadBodySprites();
  LoadPropSprites();
}

void ResourcesLoader::LoadClothesSprites() { Refill(clothesSprites, "Clothes"); }
void ResourcesLoader::LoadDressesSprites() { Refill(dressesSprites, "Dresses"); }
void ResourcesLoader::LoadBodySprites() { Refill(bodySprites, "Body"); }
void ResourcesLoader::LoadPropSprites() { Refill(propSprites, "Props"); }

}  // namespace makeover
