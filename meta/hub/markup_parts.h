#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "meta/hub/nm_act.h"

namespace nimbra {

// A real button carrying `act` as data-nm and, when given, `arg` (raw text, escaped here) as
// data-arg; `label` is markup, `extra` further attributes already escaped.
std::string nmButton(std::string_view classes, NmAct act, std::string_view label, std::string_view arg = "",
                     std::string_view extra = "");
std::string gemIcon();
std::string coinIcon();
// The pill with the gem icon and the balance.
std::string gemCounter(std::int64_t gems);
// A canvas for the painting pass: mark "motif:<id>" or "item:<id>" (escaped here).
std::string paintCanvas(std::string_view mark, int size, std::string_view classes = "");
// The panel box: head row (title, gems, close) then the body markup. The box is the dialog
// the panel layer traps focus in; it takes the focus itself when it opens.
std::string panelBox(std::string_view title, std::int64_t gems, bool wide, std::string_view body);
std::string subText(std::string_view markup);
std::string linkButton(NmAct act, std::string_view label);
std::string bigButton(NmAct act, std::string_view label);

} // namespace nimbra
