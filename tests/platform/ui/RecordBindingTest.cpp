/*
 * Checks that bindings can read plain structs, which have no change notifications of their own.
 * The structs are described to Boost and registered, after which a binding path can name their
 * members, step through a nested struct or call a computed member. One test goes through the cells
 * of a list view, the other through a view model property holding a record.
 */
#include "platform/ui/RecordBinding.h"

#include <gtest/gtest.h>

#include <boost/describe.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/rx/ObservableList.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "tests/platform/ui/FakeViewModel.h"

namespace platform::ui {
namespace {

// Level may be absent; Summary then shows 0, so {"South", nullopt} reads "South 0".
struct Reading {
  std::string Place;
  std::optional<int32_t> Level;
  std::string Summary() const { return Place + " " + std::to_string(Level.value_or(0)); }
};
// The description lists the function Summary beside the data members, which makes it reachable by
// name in a path.
BOOST_DESCRIBE_STRUCT(Reading, (), (Place, Level, Summary))

struct Station {
  std::string Name;
  Reading Latest;
};
BOOST_DESCRIBE_STRUCT(Station, (), (Name, Latest))

std::string LabelText(const std::shared_ptr<Cell>& cell) {
  return std::static_pointer_cast<Label>(std::static_pointer_cast<ViewCell>(cell)->View())->Text();
}

TEST(RecordBindingTest, CellsBindTheMembersAndComputedMembersOfRecordsInAList) {
  RegisterRecordType<Reading>();
  RegisterCollectionType<rx::ObservableList<Reading>>();
  auto readings = std::make_shared<rx::ObservableList<Reading>>(
      std::vector<Reading>{{"North", 3}, {"South", std::nullopt}});
  ListView list;
  list.SetItemTemplate(DataTemplate([] {
    auto label = std::make_shared<Label>();
    label->SetBinding(Label::TextProperty, Binding{"Summary"});
    auto cell = std::make_shared<ViewCell>();
    cell->SetView(label);
    return cell;
  }));
  list.SetItemsSource(readings);
  // The cells are looked at only after the list has been given a size.
  list.Arrange(Rect{0, 0, 320, 400});

  ASSERT_EQ(list.RealizedCells().size(), 2u);
  EXPECT_EQ(LabelText(list.RealizedCells()[0]), "North 3");
  EXPECT_EQ(LabelText(list.RealizedCells()[1]), "South 0");
  async::MainLoop::Instance().RunUntilIdle();
}

TEST(RecordBindingTest, APathStepsFromAPropertyThroughNestedRecords) {
  RegisterRecordType<Station>();
  auto station = std::make_shared<const Station>(Station{"Harbour", {"Pier", 7}});
  auto model = testing::FakeViewModel::Make({{"Station", core::Value(station)}});
  Label name;
  Label level;
  name.SetBindingContext(model);
  level.SetBindingContext(model);
  name.SetBinding(Label::TextProperty, Binding{"Station.Name"});
  // The path takes three steps, from the property to the record to the nested record, and the
  // optional number 7 arrives as the text "7".
  level.SetBinding(Label::TextProperty, Binding{"Station.Latest.Level"});
  EXPECT_EQ(name.Text(), "Harbour");
  EXPECT_EQ(level.Text(), "7");

  // A record cannot announce a change to its members, so the whole record is replaced and the view
  // model's own notification makes both paths read again. This one is boxed as a pointer to
  // non-const, the first as a pointer to const.
  model->Set("Station", core::Value(std::make_shared<Station>(Station{"Bay", {"Quay", 2}})));
  async::MainLoop::Instance().RunUntilIdle();
  EXPECT_EQ(name.Text(), "Bay") << "a new record is read again";
  EXPECT_EQ(level.Text(), "2");
}

}  // namespace
}  // namespace platform::ui
