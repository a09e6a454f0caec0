/*
 * Sets the app's colours on the appearance proxies of the native controls, nearly all of them in
 * the primary colour. The navigation bar's tint and title are the exceptions, so that they stand
 * apart from its bar colour.
 */
#include "shell/AppearanceConfigurator.h"

#include "platform/ui/Appearance.h"
#include "shell/AppColors.h"

namespace velkaro {

using platform::ui::Appearance;

// Both constants get their values from AppColors while statics are initialised, so a static
// initialiser in another source file must not count on them.
const platform::core::Color AppearanceConfigurator::PrimaryColor = AppColors::PrimaryColor();
const platform::core::Color AppearanceConfigurator::SecondaryColor = AppColors::SecondaryColor();

void AppearanceConfigurator::Apply() {
  Appearance::For("NavigationBar").SetColor("BarTintColor", PrimaryColor);
  Appearance::For("NavigationBar").SetColor("TintColor", SecondaryColor);
  Appearance::For("NavigationBar").SetColor("TitleTextColor", AppColors::BarTitleColor());
  Appearance::For("TabBar").SetColor("TintColor", PrimaryColor);
  Appearance::For("Switch").SetColor("OnTintColor", PrimaryColor);
  Appearance::For("Switch").SetColor("TintColor", PrimaryColor);
  Appearance::For("Switch").SetColor("ThumbTintColor", PrimaryColor);
  Appearance::For("SearchBar").SetColor("BarTintColor", PrimaryColor);
  Appearance::For("ActivityIndicator").SetColor("TintColor", PrimaryColor);
  Appearance::For("PageControl").SetColor("CurrentPageIndicatorTintColor", PrimaryColor);
  Appearance::For("PageControl").SetColor("PageIndicatorTintColor", PrimaryColor);
  Appearance::For("TextField").SetColor("TintColor", PrimaryColor);
  Appearance::For("Button").SetColor("TintColor", PrimaryColor);
  // A title colour belongs to a control state, so it takes the call with a state, unlike the
  // tints.
  Appearance::For("Button").SetColorForState("TitleColor", 0, PrimaryColor);
}

}  // namespace velkaro
