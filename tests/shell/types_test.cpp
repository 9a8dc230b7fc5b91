// The shell's component types as data files see them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/Registry.h"
#include "shell/SignViewInfo.h"
#include "support/TestEngine.h"

namespace {

std::vector<std::string> FieldNames(const core::TypeInfo& info) {
  std::vector<std::string> out;
  for (auto& f : info.fields) out.push_back(f.name);
  return out;
}

// The sign-in view takes its base's fields by type, after the base was
// added: the same fields whatever order the libraries are linked in.
TEST(ShellTypes, SignViewInfoHasItsBasesFieldsAndMethodsThenItsOwn) {
  support::TestEngine engine;
  const core::TypeInfo* sign = engine.Types().Find("SignViewInfo");
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(FieldNames(*sign),
            (std::vector<std::string>{"canvasGroup", "rectTranform", "_MaskBg", "GroupView", "MaskBg", "ViewBg",
                                      "Title", "CloseBtn", "SignInMain", "TopSixGroup", "FinalGroup", "TopSixItem",
                                      "FinalItem", "SetSignTitle", "SetSignTitleEN", "customList", "rewardNums",
                                      "topSixColumns", "topSixSpacing"}));
  ASSERT_EQ(sign->methods.size(), 2u);
  EXPECT_EQ(sign->methods[0].name, "Show");
  EXPECT_EQ(sign->methods[1].name, "Hide");
}

TEST(ShellTypesDeathTest, AKindAddedBeforeItsBaseStopsTheProgram) {
  core::TypeRegistry types;
  EXPECT_DEATH(types.Add<shell::SignViewInfo>(), "SignViewInfo inherits UIManagerTarv, which is not registered yet");
}

}  // namespace
