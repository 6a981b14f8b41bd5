// Money pieces picked up by the player, stacked cell by cell on its back, and spent one at a time.
#include "IdleFixture.h"
#include "engine/physics/Collider.h"
#include "support/VectorExpect.h"

namespace nestwork_test {
namespace {

using ActionIdleMovement::CollectableMoney;

using MoneyStackTest = IdleTest;

TEST_F(MoneyStackTest, OnlyThePlayerPicksMoneyUpAndOnlyOnce) {
    BuildWorld();
    engine::GameObject* money = MakeMoney({3, 0.5f, 0});
    // Something that is not the player walks over it.
    Load(R"({"objects": [{"name": "Dog", "transform": {"position": [3, 0.5, 0]}, "components": [
        {"type": "BoxCollider"}, {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}}]}]})");
    Frames(3);
    EXPECT_FALSE(money->GetComponent<CollectableMoney>()->IsCollected());
    EXPECT_EQ(_wallet->value, 0);

    MovePlayer({3, 0.5f, 0});
    Frames(3);
    EXPECT_TRUE(money->GetComponent<CollectableMoney>()->IsCollected());
    EXPECT_FALSE(money->GetComponent<engine::Collider>()->IsEnabled());
    EXPECT_EQ(money->transform()->Parent(), _player->transform());
    EXPECT_EQ(_stack->NumberOfMoney(), 1);
    EXPECT_EQ(_wallet->value, 1);

    // Walking off and back does not take it twice; after the jump it sits in cell 0, shrunk.
    MovePlayer({0, 0.5f, 0});
    Frames(2);
    MovePlayer({3, 0.5f, 0});
    Frames(10);
    EXPECT_EQ(_wallet->value, 1);
    EXPECT_EQ(_stack->NumberOfMoney(), 1);
    test_support::ExpectNear(money->transform()->Position(), _grid->CalculatePosition(0, 0, 0));
    test_support::ExpectNear(money->transform()->LocalScale(), glm::vec3(0.5f));
}

TEST_F(MoneyStackTest, MoneyCountsEvenWithoutAStackOnThePlayer) {
    BuildWorld();
    E().DestroyImmediate(_stack);
    engine::GameObject* money = MakeMoney({0, 0.5f, 0});
    Frames(3);
    EXPECT_TRUE(money->GetComponent<CollectableMoney>()->IsCollected());
    EXPECT_EQ(_wallet->value, 1);
    EXPECT_EQ(money->transform()->Parent(), nullptr);
}

TEST_F(MoneyStackTest, PiecesFillCellsUpwardAndTheTopOneFliesFirst) {
    BuildWorld();
    GiveMoney(3);
    Frames(10);
    std::vector<engine::GameObject*> pieces;
    for (auto& ref : _stack->CollectedMoneys()) pieces.push_back(ref.Get());
    for (int i = 0; i < 3; ++i)
        test_support::ExpectNear(pieces[i]->transform()->Position(), _grid->CalculatePosition(0, i, 0));

    int arrived = 0;
    const glm::vec3 target(10, 0, 0);
    _stack->MoveMoney(target, [&] { ++arrived; });
    // The piece of cell 2 leaves: its cell is free at once, the list shrinks only on arrival.
    EXPECT_EQ(pieces[2]->transform()->Parent(), nullptr);
    EXPECT_FALSE(_grid->IsCellFilled(2));
    EXPECT_EQ(_grid->totalNumberOfFilledCell, 2);
    EXPECT_EQ(_stack->NumberOfMoney(), 3);
    EXPECT_TRUE(_stack->IsSpending());

    // Refused while a piece is in flight, and never called back.
    int refused = 0;
    _stack->MoveMoney(target, [&] { ++refused; });
    Frames(10);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(_stack->NumberOfMoney(), 2);
    EXPECT_FALSE(_stack->IsSpending());
    EXPECT_EQ(E().ActiveScene().Find("Money2"), nullptr);  // destroyed on arrival
    EXPECT_EQ(_stack->CollectedMoneys().back().Get(), pieces[1]);

    // Spending the rest, then an empty stack does nothing and never calls back.
    for (int i = 0; i < 2; ++i) {
        _stack->MoveMoney(target, [&] { ++arrived; });
        Frames(10);
    }
    EXPECT_EQ(arrived, 3);
    EXPECT_EQ(_stack->NumberOfMoney(), 0);
    _stack->MoveMoney(target, [&] { ++refused; });
    Frames(10);
    EXPECT_EQ(refused, 0);
    EXPECT_FALSE(_stack->IsSpending());
}

TEST_F(MoneyStackTest, APieceDestroyedElsewhereFreesItsCellForTheNextOne) {
    BuildWorld();
    GiveMoney(4);
    Frames(10);
    std::vector<engine::GameObject*> pieces;
    for (auto& ref : _stack->CollectedMoneys()) pieces.push_back(ref.Get());
    // Something else takes the piece of cell 1, then the last one is removed by the stack itself.
    engine::Destroy(pieces[1]);
    Frames(1);
    _stack->DestroyStackMoney();  // the piece of cell 3
    Frames(1);
    EXPECT_FALSE(_grid->IsCellFilled(3));
    // The next pieces fill the gaps from below: cell 1, then cell 3; nothing lands above them.
    GiveMoney(2);
    Frames(10);
    const auto& carried = _stack->CollectedMoneys();
    ASSERT_EQ(_stack->NumberOfMoney(), 4);
    test_support::ExpectNear(carried[2]->transform()->Position(), _grid->CalculatePosition(0, 1, 0));
    test_support::ExpectNear(carried[3]->transform()->Position(), _grid->CalculatePosition(0, 3, 0));
    EXPECT_EQ(_grid->totalNumberOfFilledCell, 4);
    EXPECT_EQ(_grid->RequestLastFullIndex(), 3);
    // Spending flies the pieces off and frees exactly their cells.
    for (int i = 0; i < 4; ++i) {
        _stack->MoveMoney({10, 0, 0}, [] {});
        Frames(40);
    }
    EXPECT_EQ(_stack->NumberOfMoney(), 0);
    EXPECT_EQ(_grid->totalNumberOfFilledCell, 0);
}

TEST_F(MoneyStackTest, APiecePickedUpDuringAFlightStaysOnTheStack) {
    BuildWorld();
    GiveMoney(2);
    Frames(10);
    engine::GameObject* flying = _stack->CollectedMoneys().back().Get();
    _stack->MoveMoney({10, 0, 0}, {});
    GiveMoney(1);  // takes the freed cell 1 while the other piece flies
    engine::GameObject* late = _stack->CollectedMoneys().back().Get();
    Frames(10);
    EXPECT_EQ(_stack->NumberOfMoney(), 2);
    EXPECT_EQ(_grid->totalNumberOfFilledCell, 2);
    EXPECT_EQ(_stack->CollectedMoneys().back().Get(), late);
    EXPECT_NE(E().ActiveScene().Find(late->Name()), nullptr);
    EXPECT_EQ(E().ActiveScene().Find("Money1"), nullptr) << "the piece that flew is the one destroyed";
    (void)flying;
    test_support::ExpectNear(late->transform()->Position(), _grid->CalculatePosition(0, 1, 0));
}

TEST_F(MoneyStackTest, AFullGridLeavesThePieceUncountedButTheMoneyRises) {
    BuildWorld(/*gridLimit=*/1);  // cells 0 and 1 only
    for (int i = 0; i < 3; ++i) {
        MakeMoney({3.0f + i, 0.5f, 0});
        MovePlayer({3.0f + i, 0.5f, 0});
        Frames(3);
    }
    EXPECT_EQ(_wallet->value, 3);
    EXPECT_EQ(_stack->NumberOfMoney(), 2);
    EXPECT_EQ(_grid->totalNumberOfFilledCell, 2);
    engine::GameObject* third = Find("Money2");
    EXPECT_EQ(third->transform()->Parent(), _player->transform());  // carried along, not stacked
}

TEST_F(MoneyStackTest, ANewLevelEmptiesTheStackAndItsGrid) {
    BuildWorld();
    GiveMoney(3);
    Frames(5);
    _stack->MoveMoney({10, 0, 0}, [] { FAIL() << "a cleared flight must not call back"; });
    _game->OnNewLevelLoaded.Raise();
    EXPECT_EQ(_stack->NumberOfMoney(), 0);
    EXPECT_EQ(_grid->totalNumberOfAllocatedCell(), 0);
    EXPECT_FALSE(_stack->IsSpending());
    Frames(10);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(E().ActiveScene().Find("Money" + std::to_string(i)), nullptr) << i;

    GiveMoney(1);
    Frames(10);
    test_support::ExpectNear(_stack->CollectedMoneys().back()->transform()->Position(),
                             _grid->CalculatePosition(0, 0, 0));
}

TEST_F(MoneyStackTest, ALevelUnloadedMidFlightLeavesNoPieceBehind) {
    BuildWorld();
    GiveMoney(1);
    Frames(5);
    _stack->MoveMoney({10, 0, 0}, [] { FAIL() << "the stack is gone"; });
    engine::Destroy(_player);
    Frames(10);
    EXPECT_EQ(E().ActiveScene().Find("Money0"), nullptr);
}

}  // namespace
}  // namespace nestwork_test
