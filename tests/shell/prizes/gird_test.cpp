// The nine-cell board: free draws, video draws, each cell won once and
// remembered as "GirdBox" + id, and a full board.
#include <set>

#include "PrizesFixture.h"
#include "shell/GirdPanel.h"

namespace {

using namespace shell;

// Draws cells on the board and checks each result against the stored flags, the two balances and
// the tips panel. A test notes the won cells and both balances first, then draws by button, direct
// call or video answer. CheckDraw compares those notes with the new state, so they must be taken
// before the draw or the new cell looks like an old one. Draws that follow one another clear the
// tips panel in between.
class Gird : public PrizesFixture {
 protected:
  GirdPanel* OpenBoard() { return Open<GirdPanel>(); }
  static int Box(int id) { return core::Preferences::GetInt(GirdPanel::Key(id), 0); }
  // A won cell stores 1 and an unset key reads as 0, so the sum of the flags is the number of won
  // cells.
  static int Won() {
    int n = 0;
    for (int id = 0; id < GirdPanel::kCells; ++id) n += Box(id);
    return n;
  }
  static bool Covered(GirdPanel* p, int id) { return Shown(p->Items[static_cast<size_t>(id)]->box.Get()); }
  // The cell a draw just uncovered (the one id newly stored).
  static int NewCell(const std::set<int>& before) {
    // Stops at the first match, so a draw that uncovered two cells would show only in Won().
    for (int id = 0; id < GirdPanel::kCells; ++id)
      if (Box(id) == 1 && !before.count(id)) return id;
    return -1;
  }
  static std::set<int> WonCells() {
    std::set<int> s;
    for (int id = 0; id < GirdPanel::kCells; ++id)
      if (Box(id) == 1) s.insert(id);
    return s;
  }
  // One draw: checks its cell, credit and tips, and takes the prize.
  void CheckDraw(GirdPanel* p, const std::set<int>& before, int coins, int stamina) {
    int id = NewCell(before);
    // A failed assert leaves only this helper, before -1 can reach PrizeOf; the calling test runs
    // on.
    ASSERT_GE(id, 0) << "no cell was uncovered";
    Prize prize = GirdPanel::PrizeOf(id);
    // The credit is due at the draw itself, before the prize is taken: cell 8 adds 2000 coins and
    // leaves stamina alone.
    EXPECT_EQ(bm().Coins(), coins + (prize.type == 1 ? prize.count : 0)) << "cell " << id;
    EXPECT_EQ(bm().Brawns(), stamina + (prize.type == 2 ? prize.count : 0)) << "cell " << id;
    // Null when the board has closed; the store, balances and tips are still checked.
    if (p) {
      EXPECT_FALSE(Covered(p, id));
      EXPECT_EQ(std::count(p->dwIds.begin(), p->dwIds.end(), id), 0);
    }
    Tips t = TipsShown();
    EXPECT_TRUE(t.shown);
    EXPECT_EQ(t.count, std::to_string(prize.count));
    EXPECT_EQ(t.stamina, prize.type == 2);
    TakePrize();
  }
};

TEST_F(Gird, FreshBoardGivesTwoFreeDrawsThenAVideo) {
  GirdPanel* p = OpenBoard();
  for (int id = 0; id < 9; ++id) EXPECT_TRUE(Covered(p, id)) << id;
  EXPECT_TRUE(Shown(p->freeBtn));
  EXPECT_FALSE(Shown(p->openBtn));
  for (int draw = 0; draw < 2; ++draw) {
    auto before = WonCells();
    int coins = bm().Coins(), stamina = bm().Brawns();
    Tap(p->freeBtn);
    CheckDraw(p, before, coins, stamina);
  }
  EXPECT_EQ(Won(), 2);
  EXPECT_FALSE(Shown(p->freeBtn));
  EXPECT_TRUE(Shown(p->openBtn));

  // Drops earlier messages so that the next comparison sees the video request alone.
  Sent();
  Tap(p->openBtn);
  EXPECT_EQ(Sent(), std::vector<std::string>{"TestADShowVideo|GirdDraw"});
  Host("callFail", "closed");
  EXPECT_EQ(Notices(Sent()), std::vector<std::string>{"Failed to draw lottery!"});
  EXPECT_EQ(Won(), 2);

  auto before = WonCells();
  int coins = bm().Coins(), stamina = bm().Brawns();
  Tap(p->openBtn);
  Host("callMsg", "GirdDraw");
  // A repeated answer to one request must not draw again: 2 free cells plus 1 make 3.
  Host("callMsg", "GirdDraw");
  EXPECT_EQ(Won(), 3);
  CheckDraw(p, before, coins, stamina);
}

TEST_F(Gird, ReopeningOffersFreeDrawsOnlyWhileOneCellIsWon) {
  OpenBoard()->DrawBox();
  // Hiding the tips panel without pressing its button is enough here, as the cell is already
  // stored.
  Close<TipsPanel>();
  Close<GirdPanel>();
  GirdPanel* p = OpenBoard();
  EXPECT_EQ(p->dwIds.size(), 8u);
  EXPECT_TRUE(Shown(p->freeBtn));
  EXPECT_FALSE(Shown(p->openBtn));
  // The free draws are counted per opening, not per board: 1 in the first opening and 2 in this
  // one make 3 cells.
  p->DrawBox();
  Close<TipsPanel>();
  p->DrawBox();
  Close<TipsPanel>();
  EXPECT_EQ(Won(), 3);
  p->DrawBox();  // the third free draw of an opening gives nothing
  EXPECT_EQ(Won(), 3);
  Close<GirdPanel>();
  p = OpenBoard();
  EXPECT_FALSE(Shown(p->freeBtn));
  EXPECT_TRUE(Shown(p->openBtn));
  for (int id = 0; id < 9; ++id) EXPECT_EQ(Covered(p, id), Box(id) == 0) << id;
}

// Every cell is won exactly once, with its own prize; a full board only
// says so, free or video, never asks for a video and offers no draw.
TEST_F(Gird, AllNineCellsThenAFullBoard) {
  // The full-board notices below are compared in Chinese; TearDown puts English back.
  services::LanguageManager::mLanguage = services::Language::Chinese;
  GirdPanel* p = OpenBoard();
  int coins = 0, stamina = bm().Brawns();
  for (int draw = 0; draw < 9; ++draw) {
    auto before = WonCells();
    p->AdDrawBox();
    Host("callMsg", "GirdDraw");
    int id = NewCell(before);
    ASSERT_GE(id, 0);
    Prize prize = GirdPanel::PrizeOf(id);
    (prize.type == 1 ? coins : stamina) += prize.count;
    Close<TipsPanel>();
  }
  EXPECT_EQ(Won(), 9);
  // The fixed sum catches a changed prize table, which the running totals from PrizeOf would
  // follow unnoticed.
  EXPECT_EQ(bm().Coins(), 100 + 200 + 300 + 400 + 2000);
  EXPECT_EQ(bm().Brawns(), stamina);
  EXPECT_EQ(coins, 3000);
  EXPECT_FALSE(Shown(p->openBtn));
  EXPECT_FALSE(Shown(p->freeBtn));
  EXPECT_TRUE(Shown(p->doneObj.Get()));
  Sent();
  p->DrawBox();
  p->AdDrawBox();
  // With no request pending, this answer must add neither a prize nor a third notice.
  Host("callMsg", "GirdDraw");
  auto sent = Sent();
  EXPECT_EQ(Count(sent, "TestADShowVideo|GirdDraw"), 0u);
  EXPECT_EQ(Notices(sent), (std::vector<std::string>{"恭喜已领取完全部九宫格奖励!", "恭喜已领取完全部九宫格奖励!"}));
  EXPECT_EQ(bm().Coins(), 3000);
  Close<GirdPanel>();
  p = OpenBoard();
  for (int id = 0; id < 9; ++id) EXPECT_FALSE(Covered(p, id));
  EXPECT_FALSE(Shown(p->openBtn));
  EXPECT_FALSE(Shown(p->freeBtn));
  EXPECT_TRUE(Shown(p->doneObj.Get()));
}

TEST_F(Gird, AVideoAnsweredAfterTheBoardClosedStillDraws) {
  GirdPanel* p = OpenBoard();
  p->AdDrawBox();
  Close<GirdPanel>();
  // Taken after closing, since the request alone uncovers nothing; the draw comes with the answer.
  auto before = WonCells();
  int coins = bm().Coins(), stamina = bm().Brawns();
  Host("callMsg", "GirdDraw");
  CheckDraw(nullptr, before, coins, stamina);
  EXPECT_EQ(Won(), 1);
}

TEST_F(Gird, TypesAndPictures) {
  GirdPanel* p = OpenBoard();
  for (int id = 0; id < 9; ++id) {
    // Even ids give type 1 and odd ids type 2, so nine cells hold five coin prizes and four
    // stamina prizes.
    EXPECT_EQ(GirdPanel::GetDrawType(id), id % 2 == 0 ? 1 : 2) << id;
    GirdImg* img = p->imgs[static_cast<size_t>(id)].Get();
    EXPECT_EQ(img->type, GirdPanel::GetDrawType(id));
    EXPECT_EQ(img->reward->sprite, p->GetImg(img->type));
    EXPECT_EQ(img->GetTransform().LocalScale().x, 0.0f);  // grows in when won
  }
  EXPECT_EQ(GirdPanel::PrizeOf(8).count, 2000);
  EXPECT_EQ(GirdPanel::PrizeOf(7).count, 4);
}

}  // namespace
