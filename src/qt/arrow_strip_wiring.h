// The main window's navigation strip wired to its model: the eight buttons' mouse events, the
// strip's click and the auto-repeat timer.
#pragma once

namespace bextu {

class ArticleWindow;

// Forwards the buttons' press, release and double click and the strip's click to the model, and
// runs a QTimer as the model's timPlayTimer says.
void WireArrowStrip(ArticleWindow& window);

}  // namespace bextu
