/*
 * Trades a watched video for coins by handing AskVideo the action that pays them.
 */
#include "shell/GetCoinsPanel.h"

#include "shell/BrawnManager.h"

namespace shell {

void GetCoinsPanel::Describe(core::TypeBuilder<GetCoinsPanel>& t) {
  DescribeBasePanel(t);
  t.Field("noBtn", &GetCoinsPanel::noBtn);
  t.Field("freeBtn", &GetCoinsPanel::freeBtn);
  t.Method("GetCoins", &GetCoinsPanel::GetCoins);
}

void GetCoinsPanel::GetCoins() {
  // The success messages spell out 500, so they must change together with kCoins.
  AskVideo({"Coins", "GetCoinsPanel", [] { BrawnManager::Instance().AddCoins(kCoins); }, true,
            "恭喜成功领取500金币!", "Congratulations on successfully get 500 coins!", "领取金币失败!",
            "Failed to collect coins!"});
}

}  // namespace shell
