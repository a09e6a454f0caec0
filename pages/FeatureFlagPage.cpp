/*
 * Lays out a scrolling page with a logo, a settings table and a footer. The constructor makes the
 * view model from the context service and sets it as binding context, and the layout then binds to
 * it by property name. Captions come from the text resources, while the version, the switch states
 * and the link's command come from the view model. The page keeps no state of its own beyond that
 * view model.
 */
#include "pages/FeatureFlagPage.h"

#include <string>

#include "pages/RoleValues.h"
#include "pages/views/ImageNames.h"
#include "pages/views/LayoutValues.h"
#include "platform/ui/Binding.h"
#include "platform/ui/Cell.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackLayout.h"
#include "platform/ui/TableView.h"
#include "resources/TextResourceSet1.h"
#include "resources/TextResourceSet3.h"

namespace velkaro {

namespace ui = platform::ui;

namespace {

// The height of row 0, which holds the logo, and of row 2, which lies under the table.
constexpr double EdgeRowHeight = 120;
constexpr double TableRowHeight = 320;
// The table spans rows 1 to 6; the footer sits in the row the grid adds below it.
constexpr int TableRowSpan = 6;
// The table's first row plus its span, 1 + 6 = 7. If either changes, this has to follow, or the
// footer overlaps the table or leaves a gap.
constexpr int FooterRow = 7;
constexpr std::string_view FooterText = "Velkaro";
constexpr std::string_view LinkText = "velkaro.app";

// The path names the view model property that drives the switch. A missing caption becomes an
// empty text, so the row still appears.
std::shared_ptr<ui::SwitchCell> FeatureCell(const std::optional<std::string>& text,
                                            std::string path) {
  auto cell = std::make_shared<ui::SwitchCell>();
  cell->SetText(text.value_or(""));
  cell->SetBinding(ui::SwitchCell::OnProperty, ui::Binding{std::move(path)});
  // Disabled because the switch only reports a feature; a user's tap must not look like a change.
  cell->SetIsEnabled(false);
  return cell;
}

std::shared_ptr<ui::TableView> FeatureTable() {
  auto version = std::make_shared<ui::TextCell>();
  version->SetText(TextResourceSet1::VersionCaptionText().value_or(""));
  // The version is shown as the cell's detail beside the caption, and is read through the binding
  // rather than fixed here.
  version->SetBinding(ui::TextCell::DetailProperty, ui::Binding{"AppInfoText"});
  version->SetIsEnabled(false);
  auto app = std::make_shared<ui::TableSection>();
  app->SetTitle(TextResourceSet1::FeatureSectionText().value_or(""));
  app->Add(version);

  auto features = std::make_shared<ui::TableSection>();
  features->SetTitle(TextResourceSet1::FeaturesSectionText().value_or(""));
  features->Add(FeatureCell(TextResourceSet1::FeatureText1(), "FeatureAEnabled"));
  features->Add(FeatureCell(TextResourceSet1::FeatureText2(), "FeatureBEnabled"));
  // This caption is the same text that the flyout menu puts on its settings entry.
  features->Add(FeatureCell(TextResourceSet3::SettingsTitleText(), "FeatureCEnabled"));

  auto table = std::make_shared<ui::TableView>();
  table->SetIntent(ui::TableIntent::Settings);
  table->SetVerticalOptions(RoleValues::FeatureFooterOptions);
  table->Add(app);
  table->Add(features);
  return table;
}

std::shared_ptr<ui::StackLayout> Footer() {
  auto footer = std::make_shared<ui::StackLayout>();
  footer->SetOrientation(ui::StackOrientation::Horizontal);
  footer->SetHorizontalOptions(LayoutValues::Centring);
  footer->SetVerticalOptions(RoleValues::FeatureFooterOptions);

  auto name = std::make_shared<ui::Label>();
  name->SetText(std::string(FooterText));
  name->SetHorizontalOptions(LayoutValues::Centring);
  footer->Add(name);

  auto link = std::make_shared<ui::Label>();
  link->SetText(std::string(LinkText));
  link->SetHorizontalOptions(LayoutValues::Centring);
  link->SetTextColor(RoleValues::Accent);
  // A label has no command of its own, so the tap is caught by a recognizer that carries the
  // command. Only the second label gets one; the name beside it does nothing.
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->SetBinding(ui::TapGestureRecognizer::CommandProperty, ui::Binding{"OpenLinkCommand"});
  link->AddGestureRecognizer(tap);
  footer->Add(link);
  return footer;
}

}  // namespace

FeatureFlagPage::FeatureFlagPage(const std::shared_ptr<ICurrentContextService>& service)
    : ViewModel(std::make_shared<FeatureFlagViewModel>(service)) {
  SetBindingContext(ViewModel);
  BuildLayout();
}

void FeatureFlagPage::BuildLayout() {
  SetBinding(TitleProperty, ui::Binding{"Title"});
  SetBinding(IconImageSourceProperty, ui::Binding{"Icon"});

  auto grid = std::make_shared<ui::Grid>();
  grid->SetVerticalOptions(LayoutValues::PlotOption);
  // Only rows 0 to 2 are defined, with heights 120, 320 and 120. The table starts in row 1, so it
  // covers at least 320 + 120 = 440 units.
  grid->SetRowDefinitions({ui::GridLength::Absolute(EdgeRowHeight),
                           ui::GridLength::Absolute(TableRowHeight),
                           ui::GridLength::Absolute(EdgeRowHeight)});

  auto logo = std::make_shared<ui::Image>();
  logo->SetSource(ui::ImageSource::FromFile(std::string(ImageNames::AppLogo)));
  logo->SetHorizontalOptions(LayoutValues::SignInColumn);
  grid->Add(logo, 0, 0);
  // The arguments are column 0, row 1, a span of one column and the row span.
  grid->Add(FeatureTable(), 0, 1, 1, TableRowSpan);
  grid->Add(Footer(), 0, FooterRow);

  // The rows have fixed heights, so on a low screen the content can be taller than the page;
  // scrolling keeps the footer within reach.
  auto scroll = std::make_shared<ui::ScrollView>();
  scroll->SetOrientation(ui::ScrollOrientation::Vertical);
  scroll->SetHorizontalOptions(LayoutValues::SignInColumn);
  scroll->SetContent(grid);
  SetContent(scroll);
}

}  // namespace velkaro
