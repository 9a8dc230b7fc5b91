/*
 * Supplies the inherited AskVideo with the reward step and the success and failure messages in two
 * languages; Video and the bound GetBrawn make the same request.
 */
#include "shell/BrawnPanel.h"

#include "shell/BrawnManager.h"

namespace shell {

void BrawnPanel::Describe(core::TypeBuilder<BrawnPanel>& t) {
  DescribeBasePanel(t);
  t.Field("noBtn", &BrawnPanel::noBtn);
  t.Field("freeBtn", &BrawnPanel::freeBtn);
  t.Method("GetBrawn", &BrawnPanel::GetBrawn);
}

void BrawnPanel::GetBrawn() {
  AskVideo({"Brawns", "BrawnPanel",
            [] {
              BrawnManager& bm = BrawnManager::Instance();
              // The setter does not stop at BrawnsMax, so 10 becomes 12. kBrawns must match the 2
              // written in the messages.
              bm.Brawns(bm.Brawns() + kBrawns);
            },
            false, "恭喜成功领取2体力!", "Congratulations on successfully get 2 brawns!", "领取体力失败!",
            "Failed to collect brawns!"});
}

}  // namespace shell
