#pragma once
// What an editing view gives the equation panel: the panel hands it the
// equation once OK is pressed. Kept apart from the panel so that the views,
// which all serve it, need not read the panel and its typesetter.

class VXInlineImage;

// The editing view the panel serves: a pane or a rich-text field.
class VXEquationPanelClient {
public:
    virtual ~VXEquationPanelClient() = default;
    // A new equation, in place of the client's selection.
    virtual void insertEquationForEquationPanel(VXInlineImage* equation) = 0;
    // The edited equation, in place of the one the panel opened with.
    virtual void setEquationForEquationPanel(VXInlineImage* equation) = 0;
};
