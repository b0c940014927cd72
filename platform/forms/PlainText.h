#pragma once
// Stored and typed text is shown as it is: a label never reads it as markup, so a name holding
// "<font>", "<img>" or a link shows those characters and injects nothing.

namespace kdv::ui {

// From now on every label of the application, the tool tips' included, shows its text as plain
// text unless its code chose rich text itself. Installed once with the production services.
void installPlainTextLabels();

}  // namespace kdv::ui
