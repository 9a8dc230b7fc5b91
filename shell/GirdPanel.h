#pragma once
// The nine-cell board: nine covered cells, each hiding a fixed prize that can
// be won once per installation ("GirdBox" + cell id remembers the uncovered
// ones). The first draws of an opening are free, then a draw costs a video.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/render/Sprite.h"
#include "core/scene/Ref.h"
#include "core/scene/SceneObject.h"
#include "core/ui/Button.h"
#include "core/ui/Image.h"
#include "shell/BasePanel.h"
#include "shell/Prizes.h"

namespace shell {

// The cover of one cell.
class GirdItem : public core::Component {
 public:
  static void Describe(core::TypeBuilder<GirdItem>& t);
  int id = 0;
  int state = 0;  // 0 covered, 1 uncovered
  core::Ref<core::SceneObject> box;

  void UpdateState(int value);
  void InitItem() { UpdateState(state); }
};

// The prize picture of one cell; it grows in when the cell is uncovered.
class GirdImg : public core::Component {
 public:
  static void Describe(core::TypeBuilder<GirdImg>& t);
  int id = 0;
  int type = 1;  // 1 coins, 2 stamina
  int state = 0;
  core::Ref<core::Image> reward;

  void InitItem();
  void ShowImg();
  static constexpr float kGrowTime = 1.0f;
};

class GirdPanel : public BasePanel {
 public:
  static void Describe(core::TypeBuilder<GirdPanel>& t);
  core::Ref<core::Button> closeBtn;
  core::Ref<core::Button> openBtn;  // draw for a video
  core::Ref<core::Button> freeBtn;
  // Shown in the buttons' place once every cell is won.
  core::Ref<core::SceneObject> doneObj;
  std::vector<core::Ref<GirdItem>> Items;  // by cell id
  std::vector<core::Ref<GirdImg>> imgs;    // by cell id
  std::vector<std::shared_ptr<core::Sprite>> sprites;  // 0 coins, 1 stamina
  std::vector<int> dwIds{0, 1, 2, 3, 4, 5, 6, 7, 8};  // cells still covered
  int drawCount = 0;
  int drawLimitCount = 2;

  static constexpr int kCells = 9;
  static constexpr const char* kVideoTag = "GirdDraw";

  void Init() override;
  void ShowPanel() override;

  void DrawBox();    // free draw
  void AdDrawBox();  // draw for a video
  void OnDraw(int id);
  static int GetDrawType(int id);
  std::shared_ptr<core::Sprite> GetImg(int type) const;
  static Prize PrizeOf(int id);
  static std::string Key(int id) { return "GirdBox" + std::to_string(id); }
  // Cells not yet uncovered, from the store.
  static std::vector<int> CoveredCells();

 private:
  void Draw();
  // Nothing left to win: no button asks for a draw any more.
  void ShowBoardDone();
  // Credits, records and shows cell `id`; the panel need not be live.
  static void Win(int id);
  static void BoardDone();
  GirdItem* ItemOf(int id) const;
  GirdImg* ImgOf(int id) const;
};

}  // namespace shell
