// A money purchase is one durable step: the process killed (SIGKILL) at any point of it leaves
// either the money and the unlocked list of before, or both of after; never the money spent
// without the item, nor the item without the money.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "template/store/PreferenceArrays.h"
#include "tests/template/store/StoreScreenTestFixture.h"

namespace nestwork_test {
namespace {

using TamberTemplate::Store::PreferenceArrays;

enum class KillPoint {
    AfterTheMoneyIsSaved,    // SpendMoney has written the money; the item is not unlocked yet
    AfterTheItemIsSelected,  // the purchase is complete and the bought look is being put on
};

struct KillCase {
    const char* name;
    KillPoint point;
    bool bought;  // what the next launch finds
};
void PrintTo(const KillCase& c, std::ostream* os) {
    *os << c.name;
}

class PurchaseKilled : public StoreScreenTest, public ::testing::WithParamInterface<KillCase> {};

INSTANTIATE_TEST_SUITE_P(
    Points, PurchaseKilled,
    ::testing::Values(KillCase{"AfterTheMoneyIsSaved", KillPoint::AfterTheMoneyIsSaved, false},
                      KillCase{"AfterTheItemIsSelected", KillPoint::AfterTheItemIsSelected, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(PurchaseKilled, LeavesTheMoneyAndTheUnlocksOfBeforeOrOfAfter) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    game->EarnMoney(80);
    _engine.reset();  // no database connection crosses the fork

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(30);
        StartEngine();
        Launch();
        if (!store || !game || !screen) _exit(3);
        screen->Activate();
        if (GetParam().point == KillPoint::AfterTheMoneyIsSaved)
            game->OnMoneyChanged.Add([](int) { raise(SIGKILL); });
        else
            store->OnItemSelected.AddListener([](StoreItemType, StoreItem*) { raise(SIGKILL); });
        Page(0, 0)->TryToBuyNextItem();  // dog_d, 50
        _exit(4);                        // not killed: the purchase did not run
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended otherwise: " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

    StartEngine();
    ASSERT_NO_FATAL_FAILURE(Launch());
    const bool bought = GetParam().bought;
    EXPECT_EQ(game->Money(), bought ? 30 : 80);
    EXPECT_EQ(store->IsUnlocked("dog_d"), bought);
    EXPECT_EQ(PreferenceArrays::GetStringArray("unlocked_items"),
              bought ? (std::vector<std::string>{"dog_a", "cat_a", "dog_d"}) : std::vector<std::string>{});
}

TEST_F(StoreScreenTest, APurchaseWhoseSaveFailsGivesTheMoneyBackAndLeavesTheItemLocked) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    game->EarnMoney(80);
    screen->Activate();
    // An unlocked list that cannot be saved (an entry too long for the saved form) stands in for a
    // full disk: the unlock fails after the money was spent inside the purchase.
    store->UnlockedItems.push_back(std::string(300, 'x'));
    Page(0, 0)->TryToBuyNextItem();
    EXPECT_EQ(game->Money(), 80);
    EXPECT_FALSE(store->IsUnlocked("dog_d"));
    EXPECT_FALSE(Cell(0, 0, "dog_d")->IsUnlocked());
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "the purchase of dog_d could not be saved"));
    EXPECT_EQ(store->GetActiveItemOfType(StoreItemType::Dogs), Item("dog_a"));

    StartEngine();
    ASSERT_NO_FATAL_FAILURE(Launch());
    EXPECT_EQ(game->Money(), 80);
    EXPECT_FALSE(store->IsUnlocked("dog_d"));
}

}  // namespace
}  // namespace nestwork_test
