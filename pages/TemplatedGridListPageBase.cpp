/*
 * Carries the behaviour that both search pages share, from typed text to the opened confirmation.
 * Typing and scanning meet in the keypad: its text change is copied to the view model, which
 * searches, and to the entry, which displays it. The rows get the search term through a reader
 * shared with the view model, and a tap asks the derived page which confirmation to push. A
 * derived page first builds its widgets with the helpers here and then calls Start once. The
 * handlers hold the page weakly, since the page itself owns the widgets they hang on.
 */
#include "pages/TemplatedGridListPageBase.h"

#include "pages/CurrentRootPage.h"
#include "pages/PageErrors.h"
#include "pages/RoleValues.h"
#include "pages/views/ImageNames.h"
#include "pages/views/LayoutValues.h"
#include "platform/async/Detach.h"
#include "platform/dialogs/DialogService.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageSource.h"
#include "platform/ui/Navigation.h"
#include "platform/ui/StackOrientation.h"
#include "resources/TextResourceSet1.h"
#include "util/BarcodeScanner.h"
#include "util/InverseBooleanConverter.h"
#include "util/SearchHighlightConverter.h"
#include "viewmodels/HelperPropertyViewModel.h"
#include "viewmodels/HelperPropertyViewModelB.h"

namespace velkaro {

namespace ui = platform::ui;
using platform::async::Task;
using platform::core::Value;

namespace {

const ui::Thickness SearchRowMargin(10, 20, 10, 20);
constexpr ui::LayoutOptions SearchRowOptions = ui::LayoutOptions::FillAndExpand();

// One converter, made on first use, serves all rows of both pages. That works because the term
// arrives as a binding parameter and is not stored in the converter.
const std::shared_ptr<const ui::IValueConverter>& Highlighter() {
  static const std::shared_ptr<const ui::IValueConverter> converter =
      std::make_shared<const SearchHighlightConverter>();
  return converter;
}

const std::shared_ptr<const ui::IValueConverter>& Inverse() {
  static const std::shared_ptr<const ui::IValueConverter> converter =
      std::make_shared<const InverseBooleanConverter>();
  return converter;
}

}  // namespace

// The reader is made from the member ViewModel, not from the parameter, which has been moved from
// by then. This relies on ViewModel being declared before termReader_. The binding context set
// here is what the paths in the page and its child views resolve against.
template <class TViewModel>
TemplatedGridListPageBase<TViewModel>::TemplatedGridListPageBase(
    std::shared_ptr<TViewModel> viewModel)
    : ViewModel(std::move(viewModel)), termReader_(SearchTermReader::Of(ViewModel)) {
  SetBindingContext(ViewModel);
}

template <class TViewModel>
void TemplatedGridListPageBase<TViewModel>::RaiseNotified() {
  if (notified_.HasHandlers()) notified_.Raise(ui::PageEventArgs{this});
}

// The entry and the scan button are members of the page, not new views, so a page should build
// this row only once.
template <class TViewModel>
std::shared_ptr<ui::View> TemplatedGridListPageBase<TViewModel>::BuildSearchRow(
    const std::string& placeholder) {
  auto image = std::make_shared<ui::Image>();
  image->SetSource(ui::ImageSource::FromFile(std::string(ImageNames::Search)));
  SearchEntry->SetPlaceholder(placeholder);
  SearchEntry->SetFontSize(RoleValues::CellListNoteSize);
  SearchEntry->SetHorizontalOptions(SearchRowOptions);
  scanButton_->SetText(TextResourceSet1::ScanButtonText().value_or(""));

  auto row = std::make_shared<ui::StackLayout>();
  row->SetOrientation(ui::StackOrientation::Horizontal);
  row->SetMargin(SearchRowMargin);
  row->SetHorizontalOptions(SearchRowOptions);
  row->Add(image);
  row->Add(SearchEntry);
  row->Add(scanButton_);
  return row;
}

template <class TViewModel>
std::shared_ptr<ui::Label> TemplatedGridListPageBase<TViewModel>::BuildNote(
    const ui::Thickness& margin) const {
  auto note = std::make_shared<ui::Label>();
  note->SetText(TextResourceSet1::NoResultsText().value_or(""));
  note->SetFontSize(RoleValues::CellListNoteSize);
  note->SetFontAttributes(RoleValues::FormTitleAttributes);
  note->SetHorizontalOptions(LayoutValues::Centring);
  note->SetMargin(margin);
  // Bound to the same property as the list's visibility, but without the inversion: when
  // HasNoResults is true the note shows and the list hides, when false the other way round.
  note->SetBinding(ui::VisualElement::IsVisibleProperty, ui::Binding{"HasNoResults"});
  return note;
}

// Besides the list, this binds the page's own title and icon, so a derived page that skips it has
// neither from the view model.
template <class TViewModel>
void TemplatedGridListPageBase<TViewModel>::BuildResultList(ui::DataTemplate rows) {
  using ItemList = std::remove_cvref_t<decltype(ViewModel->Items())>;
  SetBinding(TitleProperty, ui::Binding{"Title"});
  SetBinding(IconImageSourceProperty, ui::Binding{"Icon"});
  ResultList->SetItemTemplate(std::move(rows));
  // The user cannot pull to refresh, but the indicator still follows the view model's
  // IsRefreshing.
  ResultList->SetIsPullToRefreshEnabled(false);
  ResultList->SetVerticalOptions(LayoutValues::PlotOption);
  // The view model offers its results by reference; the alias keeps the view model with it.
  ResultList->SetItemsSource(std::shared_ptr<const ItemList>(ViewModel, &ViewModel->Items()));
  ResultList->SetBinding(ui::ListView::IsRefreshingProperty, ui::Binding{"IsRefreshing"});
  ResultList->SetBinding(ui::VisualElement::IsVisibleProperty,
                         ui::Binding("HasNoResults", ui::BindingMode::OneWay, Inverse()));
}

// The parameter is the reader and not the current text. Rows are recycled and outlive a search, so
// a fixed text would leave them with the term from the time they were made.
template <class TViewModel>
ui::Binding TemplatedGridListPageBase<TViewModel>::Highlighted(
    std::string path, const std::shared_ptr<SearchTermReader>& term) {
  return ui::Binding(std::move(path), ui::BindingMode::OneWay, Highlighter(), Value(term));
}

template <class TViewModel>
void TemplatedGridListPageBase<TViewModel>::Start() {
  // shared_from_this needs an existing shared owner, so Start can run only after construction. A
  // strong pointer in the handlers below would form a cycle from the page through its widgets back
  // to the page.
  const Weak weak = std::static_pointer_cast<TemplatedGridListPageBase>(shared_from_this());
  entryFocused_ = SearchEntry->Focused().Subscribe([weak](const ui::FocusEventArgs&) {
    if (const auto page = weak.lock()) page->Keypad->SetIsVisible(true);
  });
  resultTapped_ = ResultList->ItemTapped().Subscribe([weak](const ui::ItemTappedArgs& args) {
    const auto page = weak.lock();
    if (!page) return;
    // The lambda borrows the weak pointer and the event arguments, but OpenResult takes both by
    // value: the coroutine may go on after the tap event has returned.
    page->opening_.OpenDetached([&] { return OpenResult(weak, args.Item); },
                                "TemplatedGridListPage.OnResultTapped");
  });
  keypadTextChanged_ = Keypad->TextChanged().Subscribe([weak](const KeypadTextChangedArgs&) {
    if (const auto page = weak.lock()) page->OnKeypadTextChanged();
  });
  scanClicked_ = scanButton_->Clicked().Subscribe([weak](const ui::ClickedArgs&) {
    platform::async::Detach(Scan(weak), "TemplatedGridListPage.OnScanClicked");
  });
  // Hidden until the entry gets the focus, whose handler above shows it.
  Keypad->SetIsVisible(false);
  ViewModel->SearchText.Set(std::string());
  searchFailed_ = ViewModel->SearchCommand()->Errors().Subscribe(&OnSearchFailed);
}

// The keypad's text is the source and the entry only mirrors it. Setting the entry's text alone
// would not reach the view model from here, which is why a scanned code goes into the keypad too.
template <class TViewModel>
void TemplatedGridListPageBase<TViewModel>::OnKeypadTextChanged() {
  ViewModel->SearchText.Set(Keypad->Text());
  SearchEntry->SetText(Keypad->Text());
}

// The scan resumes on the main thread, where the keypad takes the code and passes it on as typed
// text, and where a failure is shown.
template <class TViewModel>
Task<> TemplatedGridListPageBase<TViewModel>::Scan(Weak weak) {
  // A catch block cannot contain co_await, so the exception is kept here and reported after the
  // block. OpenResult does the same.
  std::exception_ptr failure;
  try {
    const std::string code = co_await BarcodeScanner::ScanBarcodeAsync();
    // The page is locked only after the wait, so a running scan does not keep a closed page alive;
    // its code is then dropped. An empty code leaves the typed text as it was.
    const auto page = weak.lock();
    if (page && !code.empty()) page->Keypad->SetText(code);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    co_await PageErrors::Report(failure, "TemplatedGridListPage.OnScanClicked", weak.lock());
  }
}

template <class TViewModel>
Task<> TemplatedGridListPageBase<TViewModel>::OpenResult(Weak weak, Value item) {
  std::exception_ptr failure;
  try {
    const auto root = CurrentRootPage();
    std::shared_ptr<ui::Page> confirmation;
    // The page is held only while it builds the confirmation and is released before the push is
    // awaited; the root stays held throughout. An exception from building the confirmation is
    // reported like one from the push.
    if (const auto page = weak.lock(); root && page) confirmation = page->ConfirmationFor(item);
    if (confirmation) {
      // Done only once there is something to push: a tap that opens nothing leaves the root page
      // as it is.
      root->SetIsPresented(false);
      co_await root->DetailNavigation().StackNavigation().Push(std::move(confirmation), true);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    co_await PageErrors::Report(failure, "TemplatedGridListPage.OnResultTapped", weak.lock());
  }
}

// The view model logs its failed searches; the loading display must not stay.
template <class TViewModel>
void TemplatedGridListPageBase<TViewModel>::OnSearchFailed(const std::exception_ptr&) {
  platform::dialogs::DialogService::Instance().HideLoading();
}

// The member definitions live in this source file, so each view model type needs its instantiation
// here; a page over another type would fail to link without one.
template class TemplatedGridListPageBase<HelperPropertyViewModel>;
template class TemplatedGridListPageBase<HelperPropertyViewModelB>;

}  // namespace velkaro
