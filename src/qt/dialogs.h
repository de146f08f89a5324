// The one list of the skin's modal dialogs.
#pragma once

namespace bextu {

class Skin;

// Registers the dialog widget of every form that is shown modally.
void RegisterDialogs(Skin& skin);

}  // namespace bextu
