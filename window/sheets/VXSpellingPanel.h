#pragma once
// The spelling panel: one floating panel, shared by all documents, that
// walks the front document's misspelled words. Find Next selects the next
// one and shows it with its guesses; the word field takes a correction
// (typed, or a guess picked), which Change puts in place of the word while
// it is still selected; Ignore lets the word pass in this document (saved
// with it) and Learn teaches it to the user's dictionary. With no word
// left the panel says so, and the next search starts from the top. The
// panel keeps the keyboard while it is in front; Escape closes it.

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class VXLabelView;

namespace pf::ui {
class PopUpButton;
class TextField;
class Window;
}

// The front document, as the panel drives it.
class VXSpellingPanelClient {
public:
    virtual ~VXSpellingPanelClient() = default;
    // Selects the next misspelled word and gives it; empty when none is left.
    virtual QString selectNextMisspelledWordForSpellingPanel() = 0;
    // The guesses for the selected word; nothing when it is not misspelled.
    virtual std::optional<QStringList> guessesForSpellingPanel() = 0;
    // False when the word found is no longer selected.
    virtual bool correctSpellingForSpellingPanel(const QString& correction) = 0;
    virtual void ignoreSpellingForSpellingPanel(const QString& word) = 0;
    virtual bool learnSpellingForSpellingPanel(const QString& word) = 0;
};

class VXSpellingPanel {
public:
    static VXSpellingPanel& sharedPanel();
    ~VXSpellingPanel();

    // The client follows the front document; resigning a client that is
    // not the front one does nothing.
    void registerFrontClient(VXSpellingPanelClient* client);
    void resignFrontClient(VXSpellingPanelClient* client);
    VXSpellingPanelClient* frontClient() const { return client_; }

    // Shows the panel in front, its word field taking the keyboard.
    void showPanel();
    bool isVisible() const;

    void findNextButton();
    void changeButton();
    void ignoreButton();
    void learnButton();

    // The word found last (empty before a search and after none was found).
    const QString& foundWord() const { return foundWord_; }
    QString message() const;
    pf::ui::Window* window() const { return panel_.get(); }

private:
    VXSpellingPanel() = default;
    void loadPanel();
    void showWord(const QString& word, const QStringList& guesses);
    void showMessage(const QString& text);

    VXSpellingPanelClient* client_ = nullptr;   // not owned
    std::unique_ptr<pf::ui::Window> panel_;
    pf::ui::TextField* wordField_ = nullptr;
    pf::ui::PopUpButton* guessesPopup_ = nullptr;
    VXLabelView* message_ = nullptr;
    QString foundWord_;
};
