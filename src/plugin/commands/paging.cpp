/*
 * Runs paged listings. PageThrough calls a page callback for pages 1, 2, … and acts on the
 * AfterPage it returns, asking between pages. ListNames supplies a callback that fetches names,
 * stops on a failure or a repeated page, prints JSON once, or prints one table per page.
 */
#include "plugin/commands/paging.h"

#include <fmt/format.h>

#include "plugin/commands/skeleton.h"
#include "plugin/i18n/i18n.h"
#include "sdk/rest/client.h"

namespace orvel {

void PageThrough(sdk::terminal::UI& ui,
                 const std::function<AfterPage(std::int64_t page)>& showPage) {
  for (std::int64_t page = 1;; ++page) {
    // The client's page limit ends even an endlessly answered listing with a failure instead of a
    // loop.
    if (page > sdk::rest::MaxPages()) return FailedRequest(ui, sdk::rest::TooManyPages());
    AfterPage after = showPage(page);
    if (after.next == AfterPage::kStop) return;
    // kEnd makes `more` false, so the listing ends with OK; kAsk starts it true, the prompt's
    // default.
    bool more = after.next == AfterPage::kAsk;
    // An answer that cannot be read leaves `more` as it is.
    if (more) ui.Prompt(after.question).Resolve(more);
    if (!more) return ui.Ok();
  }
}

void FailedRepeatedPage(sdk::terminal::UI& ui, std::int64_t page) {
  // Page 3 equal to page 2 is reported as "page 3 repeats page 2 …".
  FailedRequest(ui, sdk::Error{fmt::format("page {} repeats page {}: the server does not move on",
                                           page, page - 1)});
}

void ListNames(sdk::terminal::UI& ui, bool json, const NameListing& texts,
               const std::function<NamePage(std::int64_t page)>& fetch) {
  // Lives outside the callback so the first row of one page is still there when the next page is
  // checked.
  LastPage<std::vector<std::string>> last;
  PageThrough(ui, [&](std::int64_t page) -> AfterPage {
    NamePage names = fetch(page);
    if (!names) {
      FailedRequest(ui, names.error());
      return {AfterPage::kStop};
    }
    if (last.Repeats(page, names->Items)) {
      FailedRepeatedPage(ui, page);
      return {AfterPage::kStop};
    }
    // The client asked for 1000 names on this one page: JSON output is never paged.
    if (json) {
      SayJSON(ui, names->JSON);
      if (names->TotalPages > 1 && !texts.moreJSONPagesId.empty()) {
        ui.Note(T(texts.moreJSONPagesId, {{"TotalPages", std::to_string(names->TotalPages)}}));
      }
      return {AfterPage::kStop};
    }
    // An empty page ends the listing with OK and the none text, even after earlier pages.
    if (names->Items.empty()) {
      ui.Ok();
      ui.Say(T(texts.noneId));
      return {AfterPage::kStop};
    }
    // Later pages continue the first page's column rather than starting a new list.
    auto table = ui.Table({page == 1 ? T(texts.headingId) : ""});
    for (const std::string& name : names->Items) table.Add({name});
    table.Print();
    // After page 2 of 5 the question offers CurrentPage 3 of TotalPages 5, the page about to be
    // shown.
    if (page >= names->TotalPages) return {AfterPage::kEnd};
    return {AfterPage::kAsk,
            T(texts.promptId, {{"CurrentPage", std::to_string(page + 1)},
                               {"TotalPages", std::to_string(names->TotalPages)}})};
  });
}

}  // namespace orvel
