/*
 * Keeps every living raycaster in one list, through constructor and destructor, and merges their
 * hits.
 */
#include "core/ui/Raycast.h"

#include <algorithm>

namespace core {
namespace {
std::vector<Raycaster*>& List() {
  static std::vector<Raycaster*> list;
  return list;
}
}  // namespace

Raycaster::Raycaster() { List().push_back(this); }
Raycaster::~Raycaster() { std::erase(List(), this); }
const std::vector<Raycaster*>& Raycaster::All() { return List(); }

std::vector<RaycastHit> Raycaster::RaycastAll(Vector2 screen) {
  std::vector<RaycastHit> hits;
  // A Raycast must not create or destroy raycasters, as that changes the list being walked.
  for (Raycaster* r : List()) r->Raycast(screen, hits);
  // Stable, so full ties keep registration order.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    return a.depth > b.depth;
  });
  return hits;
}

}  // namespace core
