/*
 * Assembles the page from one string, which is moved only in the last step, after the title and
 * the label have read it.
 */
#include "shell/StandInPage.h"

#include "platform/ui/Label.h"

namespace velkaro {

std::shared_ptr<StandInPage> StandInPage::Create(std::string name) {
  auto page = std::make_shared<StandInPage>();
  page->SetTitle(name);
  auto label = std::make_shared<platform::ui::Label>();
  label->SetText(name);
  page->SetContent(label);
  page->RegisterName(std::move(name));
  return page;
}

}  // namespace velkaro
